// Prints the program folder as the installed program finds it from its own place.
#include "SystemFolders.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("%s\n", qPrintable(LinuxSystemFolders().ProgramFolder()));
    return 0;
}
