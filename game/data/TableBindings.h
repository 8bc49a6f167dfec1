#pragma once

// Registers every data table of the game in the service registry, each a ready instance (loaded from its
// CSV resource as it is built) bound as single under the default name, then reads the registry's
// declarations ahead. A table whose resource is missing is registered with no rows.
void BindAllTables();
