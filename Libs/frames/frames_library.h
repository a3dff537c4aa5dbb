#pragma once

namespace framework {

// The frames library's start: registers the frames' script method handler and the
// design command that makes a frame a page of a new pages frame. Programs and test mains
// call it once, last among the framework's libraries; calling it again adds nothing
// twice.
void InitializeFramesLibrary();

} // namespace framework
