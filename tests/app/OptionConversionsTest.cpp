#include <gtest/gtest.h>

#include "app/Frm_Settings.h"

TEST(OptionConversions, StoredTextsConvertAsTheDialogReadsThem) {
    struct Case {
        const char* text;
        int check, option;
    } cases[] = {{"0", 0, 0},   {"1", 1, 1},  {"2", 2, 1},     {"3", -1, 1},     {"-1", -1, 1},
                 {"x", -1, -1}, {"", -1, -1}, {"True", -1, 1}, {"FALSE", -1, 0}, {"true", -1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(CheckBoxValueFromText(c.text), c.check) << c.text;
        EXPECT_EQ(OptionValueFromText(c.text), c.option) << c.text;
    }
}
