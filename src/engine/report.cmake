# sources of the engine's report area: target_sources(ordexa_engine PRIVATE ...)
