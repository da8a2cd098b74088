# sources of the engine's output area: target_sources(ordexa_engine PRIVATE ...)
