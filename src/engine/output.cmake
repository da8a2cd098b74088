# sources of the engine's output area: target_sources(ordexa_engine PRIVATE ...)
target_sources(ordexa_engine PRIVATE
  cairofontfaces.cpp cairofontfaces.h
  fontresolver.cpp fontresolver.h
  freetypefaces.cpp freetypefaces.h
  glyphmetrics.cpp glyphmetrics.h
  pagepainter.cpp pagepainter.h
  pdfexport.cpp pdfexport.h
  pdfimage.cpp pdfimage.h
  pngexport.cpp pngexport.h
  rawfonts.cpp rawfonts.h
  recordingprinter.cpp recordingprinter.h
  reportprinter.cpp reportprinter.h
  strokestyle.cpp strokestyle.h
  textdecorations.cpp textdecorations.h
  textlayout.cpp textlayout.h
)
