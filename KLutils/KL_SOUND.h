// KL_SOUND.h -- sound buffers and speech.
#pragma once

void dispose_sound();             // releases the voice and the sound device
