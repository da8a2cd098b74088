#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The in-band markup of KVT (line-printer) text.
namespace ordexa::render {

enum class TextTokenKind {
    CarriageReturn,
    LineFeed,
    FormFeed,
    Pitch10, // "<10>" .. "<20>": characters per inch
    Pitch12,
    Pitch15,
    Pitch17,
    Pitch20,
    BoldOn,
    ItalicOn,
    BasePitch, // any of "</10>" .. "</20>"
    BoldOff,
    ItalicOff,
    Text, // a run of text without markup
};

struct TextToken {
    TextTokenKind kind;
    QByteArrayView text; // the bytes taken off
};

// Takes the next token off the front of a non-empty text: the markup that starts it (matched
// with case), else the text up to the first markup or to its end.
TextToken NextToken(QByteArrayView& text);

// The run with the code-page-437 box-drawing bytes replaced by "-", "|" and "+", which any font
// prints.
QByteArray withBoxDrawingReplaced(QByteArrayView run);

} // namespace ordexa::render
