#pragma once

class UiBall;

// Empties `ball` of its children before the members of its class go: owned children are told and
// deleted, the others (widget members among them) only leave the tree. The host and root balls
// call it in their destructors while what their children read still stands. UI thread.
void ReleaseChildren(UiBall& ball);
