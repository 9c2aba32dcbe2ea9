// The game's entry point.
#include "app/Startup.h"

int main(int argc, char** argv) {
    return app::main(argc, argv);
}
