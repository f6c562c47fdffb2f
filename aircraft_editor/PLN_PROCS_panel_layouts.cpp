// PLN_PROCS_panel_layouts.cpp -- the six built-in instrument panels that
// set_default_instruments lays out: per entry a type code, the centre on the
// 1024 x 750 panel picture (pixels, y up) and a scale.  Every panel keeps its
// instruments on the panel face below the coaming (y 410) and clear of each
// other at the sizes of their face bitmaps; only the tail-number placards of
// the fighter, helicopter and turboprop panels sit on the glare shield above
// it.  Where face bitmaps stand closer than their width, the entries are
// drawn smaller rather than covering each other.
#include "PLN_PROCS_panel.h"

// Panel A: fighter, jet or propeller.
static const panel_entry kLayoutA[] = {
    {0, 512, 440},                // tailnum
    {339, 100, 319},              // stall_GA
    {29, 624, 53, 0.8f},          // but_battery
    {30, 657, 53, 0.8f},          // but_avionics
    {90, 512, 320},               // Arthorizon_GA_vacuum
    {355, 929, 328},              // ann_master_caution
    {358, 929, 312},              // ann_low_voltage
    {359, 929, 296},              // ann_fuel_quantity
    {360, 929, 280},              // ann_fuel_press
    {361, 929, 264},              // ann_oil_press
    {362, 929, 248},              // ann_oil_temp
    {363, 929, 232},              // ann_inverter
    {364, 929, 216},              // ann_generator
    {365, 929, 200},              // ann_chip_detect
    {366, 929, 184},              // ann_engine_fire
    {112, 199, 321},              // HSI1_HM
    {156, 358, 334},              // RMI_NADF12_HM
    {21, 26, 334},                // but_gear_handle_HM
    {84, 646, 340},               // asi_adap_HM_nodig
    {96, 780, 340},               // altimeter_HM
    {129, 646, 206},              // VVI_6000_HM
    {86, 780, 206},               // machmeter
    {64, 868, 346},               // han_slider_flap_HM
    {65, 972, 346},               // flap_Ind
    {56, 70, 244},                // han_sbrake1
    {231, 386, 197},              // rad_navcomadfFF_HM
    {334, 147, 179},              // radioalt_round
    {378, 898, 126},              // AOA_round
    {329, 254, 90},               // gmeter_rnd
    {342, 356, 90},               // clock_HM
    {295, 458, 90},               // engine_N1
    {300, 726, 88},               // engine_ITT
    {299, 54, 72},                // engine_FF
    {348, 528, 212},              // fuel_round_GA
    {241, 868, 42},               // rad_transponder_HM
    {108, 555, 108},              // compass_HM
    {66, 70, 376},                // han_elv_trim_act
    {437, 905, 376},              // AOA_cue
    {283, 873, 264},              // ott_sel_HDG
    {284, 977, 264},              // ott_sel_ALT
    {2, 24, 240},                 // but_HUD_power
    {40, 868, 222},               // rhe_HUD_brt
    {10, 972, 222},               // but_arrest
    {11, 224, 214},               // but_jettison
    {13, 24, 198},                // but_chute
    {1, 972, 180},                // but_lanlight
    {387, 224, 172},              // but_navlight
    {436, 66, 162},               // but_strobelight
    {31, 24, 156},                // but_generator
    {33, 970, 138},               // but_fuelpump
    {36, 622, 118},               // but_starter_HM
    {439, 798, 118},              // fire_rate
    {438, 126, 102},              // fire_mode
    {326, 985, 99},               // oil_press
    {327, 141, 63},               // oil_temp
    {244, 530, 155},              // ott_ATR_eng_HM
    {247, 168, 107},              // ott_HDG_eng_HM
    {256, 980, 65},               // ott_ALT_eng_HM
    {268, 530, 61},               // ott_AP1_eng_HM
    {23, 65, 329},                // but_gear_light_HM
    {105, 146, 32},               // slip_HM
    {19, 630, 84},                // but_brakes
    {214, 872, 190},              // rad_markers_BC
};
// Panel B: rocket-powered fighter, with the reaction-control thrusters.
static const panel_entry kLayoutB[] = {
    {206, 192, 329},              // ECAM_ModeSel_ENG
    {339, 348, 364},              // stall_GA
    {29, 223, 44},                // but_battery
    {30, 263, 44},                // but_avionics
    {188, 490, 278},              // EFIS_reentry_prim
    {112, 89, 321},               // HSI1_HM
    {21, 232, 334},               // but_gear_handle_HM
    {93, 686, 340},               // HorizGlass_HM
    {84, 820, 340},               // asi_adap_HM_nodig
    {96, 954, 340},               // altimeter_HM
    {129, 686, 206},              // VVI_6000_HM
    {86, 820, 206},               // machmeter
    {335, 276, 341},              // radioalt_lin
    {64, 318, 290},               // han_slider_flap_HM
    {65, 276, 214},               // flap_Ind
    {56, 908, 212},               // han_sbrake1
    {231, 104, 179},              // rad_navcomadfFF_HM
    {334, 943, 95},               // radioalt_round
    {378, 336, 98},               // AOA_round
    {329, 438, 98},               // gmeter_rnd
    {342, 540, 98},               // clock_HM
    {348, 970, 232},              // fuel_round_GA
    {241, 682, 106},              // rad_transponder_HM
    {108, 819, 108},              // compass_HM
    {66, 226, 230},               // han_elv_trim_act
    {343, 241, 127},              // timer_GA
    {283, 323, 208},              // ott_sel_HDG
    {284, 29, 102},               // ott_sel_ALT
    {2, 226, 178},                // but_HUD_power
    {40, 76, 102},                // rhe_HUD_brt
    {13, 118, 102},               // but_chute
    {14, 160, 102},               // but_JATO
    {1, 24, 60},                  // but_lanlight
    {387, 66, 60},                // but_navlight
    {436, 108, 60},               // but_strobelight
    {31, 150, 60},                // but_generator
    {33, 794, 56},                // but_fuelpump
    {36, 836, 56},                // but_starter_HM
    {389, 612, 52},               // but_artstab
    {244, 950, 175},              // ott_ATR_eng_HM
    {247, 992, 175},              // ott_HDG_eng_HM
    {256, 318, 171},              // ott_ALT_eng_HM
    {268, 202, 85},               // ott_AP1_eng_HM
    {380, 191, 391},              // roc_pos_lon
    {381, 313, 391},              // roc_neg_lon
    {382, 191, 359},              // roc_pos_lat
    {383, 191, 301},              // roc_neg_lat
    {384, 239, 85},               // roc_pos_vrt
    {385, 649, 57},               // roc_neg_vrt
    {23, 681, 57},                // but_gear_light_HM
    {368, 713, 57},               // but_ann_test
    {105, 326, 34},               // slip_HM
    {306, 403, 34},               // engine_dig_FF
    {307, 475, 34},               // engine_dig_ITT
    {354, 547, 34},               // hobbs
    {19, 662, 28},                // but_brakes
    {207, 345, 395},              // ECAM_ModeSel_FUEL
    {208, 313, 363},              // ECAM_ModeSel_FCON
    {209, 191, 273},              // ECAM_ModeSel_HYD
    {210, 745, 61},               // ECAM_ModeSel_FAIL
    {336, 732, 30},               // radioalt_dig
    {214, 28, 28},                // rad_markers_BC
    {355, 74, 33},                // ann_master_caution
    {356, 116, 33},               // ann_AP_discon
    {366, 158, 33},               // ann_engine_fire
    {367, 878, 33},               // ann_hydraulic_press
    {376, 920, 33},               // ann_master_accept
    {357, 962, 33},               // ann_low_vacuum
};
// Panel C: helicopter.
static const panel_entry kLayoutC[] = {
    {0, 47, 437},                 // tailnum
    {80, 240, 276},               // asi_adap_GA_nodig
    {29, 141, 26},                // but_battery
    {30, 181, 26},                // but_avionics
    {322, 70, 340},               // eng_rnd_helo
    {90, 374, 340},               // Arthorizon_GA_vacuum
    {94, 508, 340},               // altimeter_GA
    {109, 642, 340},              // Directional_Gyro_GA
    {122, 776, 340},              // VVI_2000_GA
    {60, 864, 346},               // han_slider_gyro_collect
    {298, 936, 356},              // engine_TRQ
    {300, 936, 254},              // engine_ITT
    {348, 44, 232},               // fuel_round_GA
    {223, 398, 236},              // rad_navcom1_GA
    {239, 580, 240},              // rad_transponder_GA
    {72, 158, 376},               // han_rot_trim_act
    {1, 200, 386},                // but_lanlight
    {387, 242, 386},              // but_navlight
    {388, 284, 386},              // but_beacon
    {326, 121, 255},              // oil_press
    {327, 707, 255},              // oil_temp
    {103, 784, 260},              // slip_GA
    {355, 200, 359},              // ann_master_caution
};
// Panel D: airliner with electronic displays, two engines.
static const panel_entry kLayoutD[] = {
    {165, 186, 155, 0.75f},       // EFIS_Large_HM
    {187, 411, 155, 0.8f},        // EFIS_map_t_HM
    {192, 413, 385},              // EFIS_map_mode
    {28, 319, 377},               // but_map_zoom
    {52, 904, 30, 0.5f},          // han_slider_mixture_lin
    {52, 939, 30, 0.5f},          // han_slider_mixture_lin
    {0, 193, 371},                // tailnum
    {390, 580, 326, 0.8f},        // rad_FMS_small
    {21, 26, 334},                // but_gear_handle_HM
    {203, 710, 346, 0.8f},        // ECAM_jetliner
    {65, 70, 346},                // flap_Ind
    {56, 112, 346},               // han_sbrake1
    {341, 826, 356},              // clock_BC
    {420, 928, 356},              // cabin_alt
    {421, 392, 312},              // cabin_vvi
    {79, 822.2, 257.8, 0.7f},     // asi_preset_HM_dig
    {99, 918.2, 257.8, 0.7f},     // altimeterdig_HM
    {93, 692.2, 237.8, 0.7f},     // HorizGlass_HM
    {334, 172.5, 319.5, 0.7f},    // radioalt_round
    {48, 246, 376, 0.5f},         // han_slider_thro_linear
    {48, 268, 376, 0.5f},         // han_slider_thro_linear
    {64, 466, 376, 0.5f},         // han_slider_flap_HM
    {418, 305, 329},              // set_alt
    {419, 239, 319},              // set_vvi
    {216, 570, 222.4, 0.6f},      // rad_nav1ff_BC
    {218, 796, 186.4, 0.6f},      // rad_nav2ff_BC
    {220, 906, 186.4, 0.6f},      // rad_com1ff_BC
    {222, 570, 176.4, 0.6f},      // rad_com2ff_BC
    {68, 474, 324},               // han_rud_trim_act
    {5, 1000, 386},               // but_autobrake
    {1, 1000, 344},               // but_lanlight
    {387, 1000, 302},             // but_navlight
    {388, 464, 282},              // but_beacon
    {436, 988, 260},              // but_strobelight
    {4, 24, 240},                 // but_antiice
    {3, 988, 218},                // but_pitotheat
    {29, 24, 198},                // but_battery
    {30, 982, 176},               // but_avionics
    {31, 646, 168},               // but_generator
    {33, 688, 168},               // but_fuelpump
    {36, 24, 156},                // but_starter_HM
    {416, 730, 142},              // bleed_air
    {417, 772, 142},              // press_test
    {12, 814, 142},               // but_fueldump
    {7, 856, 142},                // but_yawdamp
    {415, 898, 142},              // but_map_HSI
    {24, 940, 142},               // but_hsi_12
    {26, 982, 134},               // but_rmi_12
    {17, 536, 132},               // but_rud_trim_reset
    {240, 612, 126.8, 0.6f},      // rad_transponder_BC
    {212, 728, 105, 0.6f},        // rad_audiopanel_BC
    {290, 835, 105, 0.75f},       // ott_seldisp_SPD
    {291, 927, 97, 0.75f},        // ott_seldisp_HDG
    {292, 561, 89, 0.75f},        // ott_seldisp_ALT
    {293, 653, 73, 0.75f},        // ott_seldisp_VVI
    {243, 24, 119},               // ott_ATR_eng_BC
    {246, 994, 97},               // ott_HDG_eng_BC
    {249, 24, 87},                // ott_GPS_eng_BC
    {252, 720, 73},               // ott_HN_eng_BC
    {255, 762, 73},               // ott_ALT_eng_BC
    {258, 804, 73},               // ott_VVI_eng_BC
    {261, 846, 73},               // ott_VN_eng_BC
    {264, 972, 65},               // ott_BC_eng_BC
    {267, 536, 57},               // ott_AP1_eng_BC
    {270, 578, 57},               // ott_AP2_eng_BC
    {442, 24, 55},                // ott_asi_eng_BC
    {23, 493, 391},               // but_gear_light_HM
    {368, 323, 287},              // but_ann_test
    {377, 757, 269},              // but_beacon_mute
    {379, 757, 237},              // but_gear_mute
    {19, 628, 44},                // but_brakes
    {206, 149, 395},              // ECAM_ModeSel_ENG
    {207, 181, 395},              // ECAM_ModeSel_FUEL
    {208, 213, 395},              // ECAM_ModeSel_FCON
    {209, 493, 363},              // ECAM_ModeSel_HYD
    {210, 281, 291},              // ECAM_ModeSel_FAIL
    {214, 682, 46},               // rad_markers_BC
    {355, 234, 287},              // ann_master_caution
    {376, 688, 141},              // ann_master_accept
    {356, 688, 129},              // ann_AP_discon
    {367, 628, 99},               // ann_hydraulic_press
    {366, 888, 75},               // ann_engine_fire
};
// Panel E: twin turboprop.
static const panel_entry kLayoutE[] = {
    {0, 512, 417},                // tailnum
    {339, 221, 351},              // stall_GA
    {95, 477, 281},               // altimeter_BC
    {30, 58, 40},                 // but_avionics
    {111, 72, 338, 0.8f},         // HSI1_BC
    {82, 302, 340},               // asi_adap_BC_nodig
    {448, 620, 340},              // Arthorizon_GA_electric
    {124, 754, 340},              // VVI_2000_BC
    {65, 162, 346},               // flap_Ind
    {134, 874.8, 353.2, 0.8f},    // ADF_conven1_BC
    {298, 872, 248},              // engine_TRQ
    {298, 192, 222},              // engine_TRQ
    {300, 294, 222},              // engine_ITT
    {300, 596, 222},              // engine_ITT
    {294, 698, 222},              // engine_RPM
    {294, 54, 218},               // engine_RPM
    {341, 396, 162},              // clock_BC
    {349, 975, 361},              // Fuel_TwinRound_GA
    {224, 840, 160},              // rad_navcom1ff_BC
    {226, 196, 134},              // rad_navcom2ff_BC
    {228, 538, 134},              // rad_ADF1ff_BC
    {240, 720, 90},               // rad_transponder_BC
    {20, 388, 374},               // but_gear_handle_GA
    {236, 892, 92},               // rad_DME_frqff_BC
    {66, 204, 306},               // han_elv_trim_act
    {48, 194, 376, 0.5f},         // han_slider_thro_linear
    {48, 380, 310, 0.5f},         // han_slider_thro_linear
    {50, 940, 284, 0.5f},         // han_slider_prop_lin
    {50, 962, 284, 0.5f},         // han_slider_prop_lin
    {63, 984, 284, 0.5f},         // han_slider_flap_BC
    {212, 180, 71},               // rad_audiopanel_BC
    {68, 438, 386},               // han_rud_trim_act
    {283, 495, 384},              // ott_sel_HDG
    {284, 371, 252},              // ott_sel_ALT
    {29, 770, 252},               // but_battery
    {1, 944, 232},                // but_lanlight
    {387, 986, 232},              // but_navlight
    {388, 468, 192},              // but_beacon
    {436, 510, 192},              // but_strobelight
    {3, 952, 190},                // but_pitotheat
    {4, 994, 190},                // but_antiice
    {31, 308, 150},               // but_generator
    {33, 650, 150},               // but_fuelpump
    {35, 692, 150},               // but_starter_BC
    {6, 952, 148},                // but_autofeather
    {8, 994, 148},                // but_propsync
    {17, 24, 146},                // but_rud_trim_reset
    {327, 39, 107},               // oil_temp
    {327, 323, 93},               // oil_temp
    {326, 395, 93},               // oil_press
    {326, 467, 79},               // oil_press
    {243, 770, 215},              // ott_ATR_eng_BC
    {246, 66, 151},               // ott_HDG_eng_BC
    {255, 994, 111},              // ott_ALT_eng_BC
    {267, 524, 81},               // ott_AP1_eng_BC
    {22, 537, 389},               // but_gear_light_GA
    {368, 121, 253},              // but_ann_test
    {104, 586, 84},               // slip_BC
    {19, 32, 76},                 // but_brakes
    {214, 306, 64},               // rad_markers_BC
    {355, 428, 359},              // ann_master_caution
    {358, 470, 357},              // ann_low_voltage
    {360, 512, 357},              // ann_fuel_press
    {361, 162, 279},              // ann_oil_press
    {364, 366, 225},              // ann_generator
    {386, 308, 123},              // ann_auto_ignition
};
// Panel F: light single-engine aircraft.
static const panel_entry kLayoutF[] = {
    {0, 290, 364},                // tailnum
    {339, 189, 345},              // stall_GA
    {29, 364, 25, 0.8f},          // but_battery
    {30, 397, 25, 0.8f},          // but_avionics
    {74, 70, 340},                // asi_preset_GA_200
    {90, 398, 340},               // Arthorizon_GA_vacuum
    {94, 532, 340},               // altimeter_GA
    {101, 666, 340},              // turn
    {109, 800, 340},              // Directional_Gyro_GA
    {122, 934, 340},              // VVI_2000_GA
    {131, 204, 264},              // VOR_TO_NAV1_GA
    {133, 70, 206},               // ADF_conven1_GA
    {294, 322, 222},              // engine_RPM
    {340, 424, 222},              // clock_GA
    {48, 490, 230, 0.7f},         // han_slider_thro_linear
    {52, 520, 230, 0.7f},         // han_slider_mixture_lin
    {62, 550, 230, 0.7f},         // han_slider_flap_GA
    {348, 606, 232},              // fuel_round_GA
    {338, 688, 232},              // Suction_GA
    {223, 820, 236},              // rad_navcom1_GA
    {225, 820, 162},              // rad_navcom2_GA
    {227, 566, 150},              // rad_ADF1_GA
    {239, 228, 138},              // rad_transponder_GA
    {38, 942, 242},               // but_fuel_01
    {66, 224, 376},               // han_elv_trim_act
    {34, 158, 386},               // but_starter_GA
    {1, 292, 332},                // but_lanlight
    {387, 994, 252},              // but_navlight
    {388, 994, 210},              // but_beacon
    {3, 932, 190},                // but_pitotheat
    {436, 678, 170},              // but_strobelight
    {33, 974, 168},               // but_fuelpump
    {324, 355, 153},              // egt
    {326, 427, 153},              // oil_press
    {327, 693, 131},              // oil_temp
    {412, 947, 129},              // batt_volt
    {103, 286, 394},              // slip_GA
    {19, 300, 298},               // but_brakes
    {213, 162, 186},              // rad_markers_GA
};

const panel_layout kPanelLayouts[PANEL_LAYOUTS] = {
    {kLayoutA, (int)(sizeof kLayoutA / sizeof kLayoutA[0])},
    {kLayoutB, (int)(sizeof kLayoutB / sizeof kLayoutB[0])},
    {kLayoutC, (int)(sizeof kLayoutC / sizeof kLayoutC[0])},
    {kLayoutD, (int)(sizeof kLayoutD / sizeof kLayoutD[0])},
    {kLayoutE, (int)(sizeof kLayoutE / sizeof kLayoutE[0])},
    {kLayoutF, (int)(sizeof kLayoutF / sizeof kLayoutF[0])},
};
