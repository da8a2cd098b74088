# tests of the engine's expressions area (ordexa_add_test)
