#pragma once
#include "platform/ScreenInfo.h"
#include "ui/UiHostBase.h"
#include "shell/HardwareMode.h"

#include <cstdint>
#include <string>
#include <vector>

// The whole life of the program: the application objects, the platform host and the one window,
// the run loop, and the shutdown in order. Answers the process's exit code: 0, 1 when there is no
// usable display, 2 for a command line it does not take. UI thread.
int AppMain(int argc, char** argv);

// What the command line (program first) asks for: "--help", "--version", or a run, whose only
// option is the instance ("--instance=NAME" or "/instance=NAME"). Anything else, also "--instance"
// with the name as the next argument, is BAD.
enum class CommandLineAction { RUN, HELP, VERSION, BAD };
CommandLineAction ReadCommandLine(const std::vector<std::string>& arguments, std::string& bad);
// The short usage, one option a line.
const char* UsageText();

// The window's size: 640 x 480 on the controller; on the desktop "SMALL" 660 x 516, "MEDIUM"
// 720 x 516, anything else 660 x 730, kept within the primary screen (516 high, or the screen's
// height, when the screen is lower than wanted).
void ChooseWindowSize(HardwareMode mode, const std::string& windowSize, const ScreenInfo& screen, int32_t& width,
                      int32_t& height);
// The saved "x,y" of the window's top-left when both numbers parse and the point lies on a screen.
bool ParseWindowPos(const std::string& text, const ScreenInfo& screen, int32_t& x, int32_t& y);
// Where the root page sits in a window of that size.
void HelmBallOrigin(int32_t width, int32_t height, int32_t& x, int32_t& y);

// The main window's own message handling after the host's (true: handled, no default processing):
// a close request quits on the desktop and in the "DEVELOP" mode only, an activation change
// repaints the caption band, the wake-up messages do nothing.
bool MainWindowProc(UiHostBase& host, UiWindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The program that replaces this process after shutdown (set only by the software update).
void SetRestartPath(const std::string& path);
const std::string& GetRestartPath();
