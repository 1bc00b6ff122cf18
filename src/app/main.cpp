/*
 * Passes the arguments to runPlumora and exits with its result.
 */
#include "app/app.h"

int main(int argc, char **argv)
{
    return runPlumora(argc, argv);
}
