# sources of the engine's expressions area: target_sources(ordexa_engine PRIVATE ...)
