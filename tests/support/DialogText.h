#pragma once
#include "ui/widgets/DialogBall.h"

#include <string>

// A dialog's lines joined by line ends, as the program built its text.
inline std::string DialogText(const DialogBall& dialog)
{
    std::string text;
    for (int32_t i = 0; i < dialog.LineCount(); ++i)
        text += (i ? "\n" : "") + dialog.Line(i);
    return text;
}
