# sources of the engine's expressions area: target_sources(ordexa_engine PRIVATE ...)
target_sources(ordexa_engine PRIVATE
  evaluator.cpp
  expressionerrors.h
  expressionfault.h
  expressionlexer.cpp expressionlexer.h
  expressionnodes.cpp expressionnodes.h
  expressionoperators.cpp expressionoperators.h
  expressionparser.cpp expressionparser.h
  expressionvalues.cpp expressionvalues.h
  formatdatetime.cpp formatdatetime.h
  formatfloat.cpp formatfloat.h
  functionregistry.cpp functionregistry.h
  memotext.cpp memotext.h
  standardfunctions.cpp standardfunctions.h
)
target_sources(ordexa_engine PRIVATE
  script.cpp script.h
  scriptparser.cpp scriptparser.h
  scriptstatements.cpp scriptstatements.h
)
