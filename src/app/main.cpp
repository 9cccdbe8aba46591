#include "startup.h"

int main(int argc, char** argv)
{
    return sharetide::RunSharetide(argc, argv);
}
