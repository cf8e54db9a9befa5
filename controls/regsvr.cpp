// Registers (or with /u unregisters) a self-registering library in the per-user registry.
#include "platform/automation/automation.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool unregister = argc == 3 && std::strcmp(argv[1], "/u") == 0;
    if (argc != 2 && !unregister) {
        std::fprintf(stderr, "usage: regsvr [/u] <library>\n");
        return 2;
    }
    const HRESULT hr = RegisterServerLibrary(argv[argc - 1], unregister ? 1 : 0);
    if (hr != S_OK) {
        std::fprintf(stderr, "regsvr: %s failed: 0x%08X\n", argv[argc - 1],
                     static_cast<unsigned>(hr));
        return 1;
    }
    return 0;
}
