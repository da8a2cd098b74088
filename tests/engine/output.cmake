# tests of the engine's output area (ordexa_add_test)
