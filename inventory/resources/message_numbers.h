// Every message number the program names, in one table beside the string
// table whose entries they are. The check at the end fails to compile when a
// name points at a number the string table does not hold. Messages are
// shown by number through a MessageSink; each line gives the start of the
// text that shows.
#pragma once

#include "resources/resources.h"

namespace belvane {

// Not a string-table entry: the window says, in its own words, that the
// help document could not be shown, naming its path.
inline constexpr int MSG_HELP_NOT_SHOWN = 0;

inline constexpr int MSG_UNTITLED_CHOSEN = 13;   // UNTITLED.BVN is not a file you can use directly.  The only ...
inline constexpr int MSG_WRONG_EXTENSION = 14;   // You must choose a file that ends in .BVN.  These are the only data
inline constexpr int MSG_NOT_A_DATA_FILE = 15;   // The file you selected is not a true Belvane (version 1) data ...
inline constexpr int MSG_DELETE_RECORD = 32;     // Are you sure you would like to delete this record?
inline constexpr int MSG_FILE_FULL = 33;         // Sorry, this application cannot save any more records to the ...
inline constexpr int MSG_SAVE_SOON = 34;         // A lot of records have just recently been added or changed in this
inline constexpr int MSG_SELECT_ALL = 35;        // Selecting all records will forget any selection of records ...
inline constexpr int MSG_EMPTY_SELECTION = 36;   // Carrying out your latest request would eliminate all of the ...
inline constexpr int MSG_SAVE_CHANGES = 37;      // You have made changes to this file since it was opened.  Would you
inline constexpr int MSG_CLOSE_FOR_NEW = 38;     // To start a new file, the current one must be closed.  Are you sure
inline constexpr int MSG_CLOSE_FOR_OPEN = 39;    // To open another file, the current one must be closed.  Are ...
inline constexpr int MSG_SORT_FAILED = 40;       // An error has occurred while trying to do the sort.  Your ...
inline constexpr int MSG_TOO_MANY_TO_VIEW = 41;  // You have too many records selected to view them all at once.  The
inline constexpr int MSG_NOTHING_IN_FIRST_FIELDS = 42;  // The current record has nothing in its first three ...
inline constexpr int MSG_RECORD_TOO_WIDE = 43;          // Some of the fields in this record are too long to fit on the
inline constexpr int MSG_INVALID_DATE = 44;       // The FILE field contains an invalid date.  Before you can do ...
inline constexpr int MSG_ONLY_SELECTED = 45;      // This record is the only one (out of the whole file) that you
inline constexpr int MSG_LIST_TOO_WIDE = 46;      // There are too many fields in this report to fit on a single line.
inline constexpr int MSG_NO_SCAN_MEMORY = 47;     // A global allocation error has happened while trying to set up the
inline constexpr int MSG_LISTED_EMPTY = 48;       // At least one field must appear in the Listed Fields box before you
inline constexpr int MSG_LOAD_FILE = 49;          // An error occurred while trying to load the file FILE.
inline constexpr int MSG_RESTORE = 50;            // An error occurred while trying to restore FILE.
inline constexpr int MSG_INDEX = 51;              // An error occurred while trying to index the records in FILE.  ...
inline constexpr int MSG_RENAME_TEMP = 52;        // An error occurred while trying to rename a temporary file to FILE.
inline constexpr int MSG_APPEND = 53;             // An error occurred while trying to save a record to FILE.
inline constexpr int MSG_COPY_TO_TEMP = 54;       // An error occurred while trying to copy FILE to a temporary file.
inline constexpr int MSG_READ_RECORD = 55;        // An error occurred while trying to load a record from FILE.
inline constexpr int MSG_CREATE = 56;             // An error occurred while trying to create a new file.
inline constexpr int MSG_SAVE_ABORTED = 57;       // SAVE FILE ABORTED!  Fix the invalid field(s) in this record ...
inline constexpr int MSG_CHANGED_ELSEWHERE = 58;  // FILE has been changed by another program since Belvane last ...
inline constexpr int MSG_IN_USE = 59;             // FILE is in use by another program.  Nothing was written to it.
inline constexpr int MSG_DISK_FULL = 60;          // The disk is full: FILE could not be written.  Nothing was ...
inline constexpr int MSG_TOO_MANY_RECORDS = 61;   // FILE holds more than 5000 records, more than Belvane can keep ...
inline constexpr int MSG_NO_SUCH_FILE = 62;       // The file FILE does not exist.
inline constexpr int MSG_CANNOT_READ = 63;        // The file FILE cannot be read: you do not have permission to ...
inline constexpr int MSG_IS_DIRECTORY = 64;       // FILE is a folder, not a Belvane data file.
inline constexpr int MSG_READ_ONLY = 65;          // FILE is read-only, so Belvane cannot write to it.  Nothing ...

namespace detail {

constexpr int NAMED_MESSAGES[] = {MSG_UNTITLED_CHOSEN,
                                  MSG_WRONG_EXTENSION,
                                  MSG_NOT_A_DATA_FILE,
                                  MSG_DELETE_RECORD,
                                  MSG_FILE_FULL,
                                  MSG_SAVE_SOON,
                                  MSG_SELECT_ALL,
                                  MSG_EMPTY_SELECTION,
                                  MSG_SAVE_CHANGES,
                                  MSG_CLOSE_FOR_NEW,
                                  MSG_CLOSE_FOR_OPEN,
                                  MSG_SORT_FAILED,
                                  MSG_TOO_MANY_TO_VIEW,
                                  MSG_NOTHING_IN_FIRST_FIELDS,
                                  MSG_RECORD_TOO_WIDE,
                                  MSG_INVALID_DATE,
                                  MSG_ONLY_SELECTED,
                                  MSG_LIST_TOO_WIDE,
                                  MSG_NO_SCAN_MEMORY,
                                  MSG_LISTED_EMPTY,
                                  MSG_LOAD_FILE,
                                  MSG_RESTORE,
                                  MSG_INDEX,
                                  MSG_RENAME_TEMP,
                                  MSG_APPEND,
                                  MSG_COPY_TO_TEMP,
                                  MSG_READ_RECORD,
                                  MSG_CREATE,
                                  MSG_SAVE_ABORTED,
                                  MSG_CHANGED_ELSEWHERE,
                                  MSG_IN_USE,
                                  MSG_DISK_FULL,
                                  MSG_TOO_MANY_RECORDS,
                                  MSG_NO_SUCH_FILE,
                                  MSG_CANNOT_READ,
                                  MSG_IS_DIRECTORY,
                                  MSG_READ_ONLY};

constexpr bool every_named_message_is_in_the_string_table() {
    for (int n : NAMED_MESSAGES)
        if (!resources::STRING_TABLE.has(n)) return false;
    return true;
}

}  // namespace detail

static_assert(detail::every_named_message_is_in_the_string_table(),
              "a message name points at a number the string table does not hold");

}  // namespace belvane
