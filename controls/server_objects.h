#pragma once
// The count of live objects and server locks, which tells whether the library may be unloaded.
namespace portlynx::server {

void objectCreated();
void objectDestroyed();
void lock(bool locked);
bool inUse();

} // namespace portlynx::server
