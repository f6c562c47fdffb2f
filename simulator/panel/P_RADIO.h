// P_RADIO.h -- the panel's radio heads.  The handlers update_rad_audiopanel,
// update_navcomadf, update_DME and update_xpndr are declared with the panel
// driver (P_UPDATE.h); here are the laws they share.
#pragma once

// One frequency knob result on a NAV (is_com 0) or COM frequency: +-1 steps
// the megahertz, any other non-zero result the hundredths by 5 in its sign.
void radio_knob_step(int* freq, int knob, int is_com);
// The radio the combined head works on: 0, 1 NAV; 2, 3 COM; 4, 5 ADF.
int combined_radio_mode();
// The DME head's texts for receiver r: the frequency of receiver 5
// ("111.05"), the distance ("012.3"), speed and time ("085"); dashes when
// the receiver has no DME.
void dme_texts(int r, char freq[12], char dist[12], char speed[12], char time[12]);
// Brightness 0..1 of the transponder's reply light at totl_time `now`.
float reply_light(float now);
