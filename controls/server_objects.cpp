/*
 * Keeps two process-wide atomic counters, one for objects and one for locks; either being above
 * zero means in use.
 */
#include "controls/server_objects.h"

#include <atomic>

namespace portlynx::server {

namespace {

std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};

} // namespace

void objectCreated() {
    ++g_objects;
}
void objectDestroyed() {
    --g_objects;
}
void lock(bool locked) {
    locked ? ++g_locks : --g_locks;
}
bool inUse() {
    return g_objects > 0 || g_locks > 0;
}

} // namespace portlynx::server
