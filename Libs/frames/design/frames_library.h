#pragma once

namespace framework {

// The frames library's start: registers the frames' script method handler and the
// design commands that make a frame a page of a new pages frame and open the frame
// editor. Programs and test mains
// call it once, last among the framework's libraries; calling it again adds nothing
// twice.
void InitializeFramesLibrary();

} // namespace framework
