# tests of the engine's report area (ordexa_add_test)
