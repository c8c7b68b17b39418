// Resource numbers shared by velumar.rc and the code that loads them.
#pragma once

#define VELUMAR_ICON 1
