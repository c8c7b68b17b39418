// Whether the X display named by DISPLAY answers. Apart from the Qt platform because Xlib's
// macros (None, Bool, Status) break every header included after it.
#pragma once

bool xDisplayAnswers();
