#include "startup.h"

#include <csignal>

int main(int argc, char** argv)
{
    // A save beyond the process's file-size limit must fail and be
    // reported, not end the program with the fund unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
    return sharetide::RunSharetide(argc, argv);
}
