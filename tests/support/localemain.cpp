// A test program's main that takes the C library's locale from the
// environment, as the window's application object does: run under LC_ALL=C
// and under a comma-decimal locale, the same tests show that nothing read or
// written leans on the locale the program happens to run in.
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
