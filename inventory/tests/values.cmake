# Field values: dates, amounts and the comparison keys.
if(TARGET belvane_store)
    add_gtest(field_values_test
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/field_values_test.cpp
        LIBS belvane_store
        LABELS inventory)
endif()
