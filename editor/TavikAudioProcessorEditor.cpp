#include "TavikAudioProcessorEditor.h"
