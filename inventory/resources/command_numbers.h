// Command numbers: every action of the program is one, whether it comes from
// the menu bar, an accelerator, a button or the navigation pad. One table
// for the window, the dialogs and the report commands; it needs no window
// system.
#pragma once

namespace belvane {

enum Command : int {
    CMD_NEW = 1,
    CMD_EXIT = 2,
    CMD_HELP = 3,
    CMD_OPEN = 4001,
    CMD_CLOSE = 4002,
    CMD_SAVE = 4003,
    CMD_SAVE_AS = 4004,
    CMD_PRINT_RECORD = 4005,
    CMD_PRINT_LIST = 4006,
    CMD_PRINT_PREVIEW = 4007,
    CMD_PRINT_INSURANCE_REPORT = 4008,
    CMD_SELECT_RECORDS = 4014,
    CMD_SELECT_ALL = 4015,
    CMD_PREVIOUS_RECORD = 4020,
    CMD_NEXT_RECORD = 4021,
    CMD_ADD_RECORD = 4022,
    CMD_DELETE_RECORD = 4023,
    CMD_ADD_CHOICE = 4024,
    CMD_DELETE_CHOICE = 4025,
    CMD_DUPLICATE_RECORD = 4026,
    CMD_SORT = 4029,
    CMD_UNDO = 4040,
    CMD_CUT = 4041,
    CMD_COPY = 4042,
    CMD_PASTE = 4043,
    CMD_VIEW_LIST = 4044,
    CMD_PRINTER_SETUP = 4046,
    CMD_CLEAR = 40011,
    CMD_FONT = 40012,
    CMD_ABOUT = 40013,
};

}  // namespace belvane
