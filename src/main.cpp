#include "startup/Start.h"

int main(int argc, char **argv) { return ruzadi::Main(argc, argv); }
