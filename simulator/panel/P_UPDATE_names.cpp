// P_UPDATE_names.cpp -- the name pilots know each instrument type code by:
// what its face says.  Several codes of one instrument share a name.
#include "P_UPDATE.h"

// Entries are matched to type codes by position alone, so ins_name[333] is "WEATHER RADAR" only
// because 333 strings precede it; the trailing numbers are comments the compiler doesn't check.
// Adding or removing a line in the middle shifts each later name. A dropped comma joins two
// neighbouring strings into one, shifts the rest down and leaves a null pointer at 449, still
// without an error; only more than INS_TYPES strings fails to compile. Rows 450..699 of ins_path
// have no entry here, so check an index against INS_TYPES first. The extern declaration in
// P_UPDATE.h gives this const array external linkage, so keep the include.
const char* const ins_name[INS_TYPES] = {
    "TAIL NUMBER",  // 0
    "LANDING LIGHT",  // 1
    "HUD POWER",  // 2
    "PITOT HEAT",  // 3
    "ANTI-ICE",  // 4
    "AUTOBRAKE",  // 5
    "AUTO FEATHER",  // 6
    "YAW DAMPER",  // 7
    "PROP SYNC",  // 8
    "FADEC",  // 9
    "ARRESTING HOOK",  // 10
    "JETTISON",  // 11
    "FUEL DUMP",  // 12
    "DRAG CHUTE",  // 13
    "JATO",  // 14
    "ROTOR SPIN UP",  // 15
    "SPIN UP LEVEL",  // 16
    "RUDDER TRIM RESET",  // 17
    "AILERON TRIM RESET",  // 18
    "PARKING BRAKE",  // 19
    "LANDING GEAR",  // 20
    "LANDING GEAR",  // 21
    "GEAR DOWN",  // 22
    "GEAR DOWN",  // 23
    "HSI SOURCE",  // 24
    "HSI SOURCE GPS",  // 25
    "RMI SOURCE",  // 26
    "RMI SOURCE GPS",  // 27
    "MAP RANGE",  // 28
    "BATTERY",  // 29
    "AVIONICS",  // 30
    "GENERATOR",  // 31
    "INVERTER",  // 32
    "FUEL PUMP",  // 33
    "STARTER",  // 34
    "STARTER",  // 35
    "STARTER",  // 36
    "FLIGHT DIRECTOR",  // 37
    "FUEL SELECTOR",  // 38
    "PANEL LIGHTS",  // 39
    "HUD BRIGHT",  // 40
    "BARO SET",  // 41
    "COURSE 1",  // 42
    "COURSE 2",  // 43
    "ADF 1 CARD",  // 44
    "ADF 2 CARD",  // 45
    "DECISION HEIGHT",  // 46
    "THROTTLE",  // 47
    "THROTTLE",  // 48
    "PROPELLER",  // 49
    "PROPELLER",  // 50
    "MIXTURE",  // 51
    "MIXTURE",  // 52
    "CARB HEAT",  // 53
    "CARB HEAT",  // 54
    "COWL FLAPS",  // 55
    "SPEED BRAKE",  // 56
    "SPEED BRAKE",  // 57
    "WING SWEEP",  // 58
    "THRUST VECTOR",  // 59
    "COLL PITCH",  // 60
    "ROTOR THRUST",  // 61
    "FLAPS",  // 62
    "FLAPS",  // 63
    "FLAPS",  // 64
    "FLAP POSITION",  // 65
    "ELEVATOR TRIM",  // 66
    "ELEVATOR TRIM",  // 67
    "RUDDER TRIM",  // 68
    "RUDDER TRIM",  // 69
    "AILERON TRIM",  // 70
    "AILERON TRIM",  // 71
    "ROTOR TRIM",  // 72
    "ROTOR TRIM",  // 73
    "AIRSPEED",  // 74
    "AIRSPEED",  // 75
    "AIRSPEED",  // 76
    "AIRSPEED",  // 77
    "AIRSPEED",  // 78
    "AIRSPEED",  // 79
    "AIRSPEED",  // 80
    "AIRSPEED",  // 81
    "AIRSPEED",  // 82
    "AIRSPEED",  // 83
    "AIRSPEED",  // 84
    "AIRSPEED",  // 85
    "MACH",  // 86
    "AIRSPEED",  // 87
    "MACH",  // 88
    "ANGLE OF ATTACK",  // 89
    "ATTITUDE",  // 90
    "ATTITUDE",  // 91
    "ATTITUDE",  // 92
    "ATTITUDE",  // 93
    "ALTITUDE",  // 94
    "ALTITUDE",  // 95
    "ALTITUDE",  // 96
    "ALTITUDE",  // 97
    "ALTITUDE",  // 98
    "ALTITUDE",  // 99
    "ALTITUDE",  // 100
    "TURN COORDINATOR",  // 101
    "TURN AND BANK",  // 102
    "SLIP",  // 103
    "SLIP",  // 104
    "SLIP",  // 105
    "COMPASS",  // 106
    "COMPASS",  // 107
    "COMPASS",  // 108
    "HEADING",  // 109
    "HSI NAV 1",  // 110
    "HSI NAV 1",  // 111
    "HSI NAV 1",  // 112
    "HSI NAV 2",  // 113
    "HSI NAV 2",  // 114
    "HSI NAV 2",  // 115
    "HSI NAV/GPS",  // 116
    "HSI NAV/GPS",  // 117
    "HSI NAV/GPS",  // 118
    "HSI",  // 119
    "HSI",  // 120
    "HSI",  // 121
    "VERTICAL SPEED",  // 122
    "VERTICAL SPEED",  // 123
    "VERTICAL SPEED",  // 124
    "VERTICAL SPEED",  // 125
    "VERTICAL SPEED",  // 126
    "VERTICAL SPEED",  // 127
    "VERTICAL SPEED",  // 128
    "VERTICAL SPEED",  // 129
    "VERTICAL SPEED",  // 130
    "NAV 1",  // 131
    "NAV 2",  // 132
    "ADF 1",  // 133
    "ADF 1",  // 134
    "ADF 1",  // 135
    "ADF 2",  // 136
    "ADF 2",  // 137
    "ADF 2",  // 138
    "ADF 1/2",  // 139
    "ADF 1/2",  // 140
    "ADF 1/2",  // 141
    "ADF 1",  // 142
    "ADF 1",  // 143
    "ADF 1",  // 144
    "ADF 2",  // 145
    "ADF 2",  // 146
    "ADF 2",  // 147
    "ADF 1/2",  // 148
    "ADF 1/2",  // 149
    "ADF 1/2",  // 150
    "RMI NAV/GPS",  // 151
    "RMI NAV/GPS",  // 152
    "RMI NAV/GPS",  // 153
    "RMI NAV/ADF",  // 154
    "RMI NAV/ADF",  // 155
    "RMI NAV/ADF",  // 156
    "DISPLAY",  // 157
    "DISPLAY",  // 158
    "DISPLAY",  // 159
    "DISPLAY",  // 160
    "DISPLAY",  // 161
    "DISPLAY",  // 162
    "DISPLAY",  // 163
    "DISPLAY",  // 164
    "DISPLAY",  // 165
    "ATTITUDE",  // 166
    "HEADING",  // 167
    "HSI ARC",  // 168
    "HSI",  // 169
    "AIRSPEED",  // 170
    "ALTITUDE",  // 171
    "VERTICAL SPEED",  // 172
    "LOCALIZER",  // 173
    "GLIDESLOPE",  // 174
    "WIND",  // 175
    "DME 1",  // 176
    "DME 2",  // 177
    "WAYPOINT DISTANCE",  // 178
    "GROUND SPEED",  // 179
    "MACH",  // 180
    "VERTICAL SPEED",  // 181
    "DECISION HEIGHT",  // 182
    "FLAPS",  // 183
    "GEAR",  // 184
    "MAP",  // 185
    "MAP",  // 186
    "MAP",  // 187
    "RE-ENTRY PRIMARY",  // 188
    "RE-ENTRY HORIZONTAL",  // 189
    "RE-ENTRY VERTICAL",  // 190
    "HIGHWAY IN THE SKY",  // 191
    "MAP MODE",  // 192
    "ENGINE DISPLAY",  // 193
    "ENGINE DISPLAY",  // 194
    "ENGINE DISPLAY",  // 195
    "ENGINE DISPLAY",  // 196
    "ENGINE DISPLAY",  // 197
    "ENGINE DISPLAY",  // 198
    "ENGINE DISPLAY",  // 199
    "ENGINE DISPLAY",  // 200
    "ENGINE DISPLAY",  // 201
    "ENGINE DISPLAY",  // 202
    "ENGINE DISPLAY",  // 203
    "ENGINE DISPLAY",  // 204
    "ENGINE DISPLAY",  // 205
    "ENG",  // 206
    "FUEL",  // 207
    "F/CTL",  // 208
    "HYD",  // 209
    "FAIL",  // 210
    "AUDIO PANEL",  // 211
    "AUDIO PANEL",  // 212
    "MARKERS",  // 213
    "MARKERS",  // 214
    "NAV 1",  // 215
    "NAV 1",  // 216
    "NAV 2",  // 217
    "NAV 2",  // 218
    "COM 1",  // 219
    "COM 1",  // 220
    "COM 2",  // 221
    "COM 2",  // 222
    "NAV/COM 1",  // 223
    "NAV/COM 1",  // 224
    "NAV/COM 2",  // 225
    "NAV/COM 2",  // 226
    "ADF 1",  // 227
    "ADF 1",  // 228
    "ADF 2",  // 229
    "ADF 2",  // 230
    "NAV/COM/ADF",  // 231
    "GPS",  // 232
    "GPS",  // 233
    "GPS",  // 234
    "DME",  // 235
    "DME",  // 236
    "DME",  // 237
    "DME",  // 238
    "TRANSPONDER",  // 239
    "TRANSPONDER",  // 240
    "TRANSPONDER",  // 241
    "A/THR",  // 242
    "A/THR",  // 243
    "A/THR",  // 244
    "HDG",  // 245
    "HDG",  // 246
    "HDG",  // 247
    "GPS",  // 248
    "GPS",  // 249
    "GPS",  // 250
    "NAV",  // 251
    "NAV",  // 252
    "NAV",  // 253
    "ALT",  // 254
    "ALT",  // 255
    "ALT",  // 256
    "V/S",  // 257
    "V/S",  // 258
    "V/S",  // 259
    "VNAV",  // 260
    "VNAV",  // 261
    "VNAV",  // 262
    "B/C",  // 263
    "B/C",  // 264
    "B/C",  // 265
    "AP 1",  // 266
    "AP 1",  // 267
    "AP 1",  // 268
    "AP 2",  // 269
    "AP 2",  // 270
    "AP 2",  // 271
    "A/THR",  // 272
    "HDG",  // 273
    "GPS",  // 274
    "NAV",  // 275
    "ALT",  // 276
    "V/S",  // 277
    "VNAV",  // 278
    "B/C",  // 279
    "AP 1",  // 280
    "AP 2",  // 281
    "SPEED",  // 282
    "HEADING",  // 283
    "ALTITUDE",  // 284
    "VERT SPEED",  // 285
    "SPEED",  // 286
    "HEADING",  // 287
    "ALTITUDE",  // 288
    "VERT SPEED",  // 289
    "SPEED",  // 290
    "HEADING",  // 291
    "ALTITUDE",  // 292
    "VERT SPEED",  // 293
    "RPM",  // 294
    "N1",  // 295
    "MAN PRESS",  // 296
    "EPR",  // 297
    "TORQUE",  // 298
    "FUEL FLOW",  // 299
    "ITT",  // 300
    "RPM",  // 301
    "N1",  // 302
    "MAN PRESS",  // 303
    "EPR",  // 304
    "TORQUE",  // 305
    "FUEL FLOW",  // 306
    "ITT",  // 307
    "RPM",  // 308
    "N1",  // 309
    "MAP",  // 310
    "EPR",  // 311
    "TRQ",  // 312
    "FF",  // 313
    "ITT",  // 314
    "RPM",  // 315
    "N1",  // 316
    "MAN PRESS",  // 317
    "EPR",  // 318
    "TORQUE",  // 319
    "FUEL FLOW",  // 320
    "ITT",  // 321
    "ROTOR RPM",  // 322
    "ROTOR RPM",  // 323
    "EGT",  // 324
    "OIL QTY",  // 325
    "OIL PRESS",  // 326
    "OIL TEMP",  // 327
    "AMPS",  // 328
    "G METER",  // 329
    "G METER",  // 330
    "MOVING MAP",  // 331
    "STORMSCOPE",  // 332
    "WEATHER RADAR",  // 333
    "RADAR ALTITUDE",  // 334
    "RADAR ALTITUDE",  // 335
    "RADAR ALTITUDE",  // 336
    "VARIOMETER",  // 337
    "SUCTION",  // 338
    "STALL",  // 339
    "CLOCK",  // 340
    "CLOCK",  // 341
    "CLOCK",  // 342
    "TIMER",  // 343
    "TIMER",  // 344
    "CLOCK",  // 345
    "CLOCK",  // 346
    "FUEL",  // 347
    "FUEL",  // 348
    "FUEL",  // 349
    "FUEL",  // 350
    "OUTSIDE AIR",  // 351
    "OAT C",  // 352
    "OAT F",  // 353
    "HOURS",  // 354
    "CAUTION",  // 355
    "AP OFF",  // 356
    "VACUUM",  // 357
    "VOLTS",  // 358
    "FUEL LO",  // 359
    "FUEL PR",  // 360
    "OIL PR",  // 361
    "OIL TMP",  // 362
    "INVERT",  // 363
    "GEN",  // 364
    "CHIP",  // 365
    "FIRE",  // 366
    "HYD PR",  // 367
    "LAMP TEST",  // 368
    "BEARING 1",  // 369
    "BEARING 2",  // 370
    "MAP",  // 371
    "MAP",  // 372
    "MAP",  // 373
    "FMS",  // 374
    "COURSE",  // 375
    "ACCEPT",  // 376
    "MARKER MUTE",  // 377
    "ANGLE OF ATTACK",  // 378
    "GEAR HORN",  // 379
    "FWD THRUST",  // 380
    "AFT THRUST",  // 381
    "RIGHT THRUST",  // 382
    "LEFT THRUST",  // 383
    "UP THRUST",  // 384
    "DOWN THRUST",  // 385
    "IGN",  // 386
    "NAV LIGHTS",  // 387
    "BEACON",  // 388
    "STABILITY AUG",  // 389
    "FMS",  // 390
    "THRUST LEVER",  // 391
    "THRUST LEVER",  // 392
    "FUEL SELECTOR",  // 393
    "FUEL SELECTOR",  // 394
    "FUEL SELECTOR",  // 395
    "FUEL SELECTOR",  // 396
    "VARIOMETER",  // 397
    "FUEL TRANSFER",  // 398
    "WING LEVEL",  // 399
    "WING LEVEL",  // 400
    "WING LEVEL",  // 401
    "LVL",  // 402
    "FLIGHT DIRECTOR",  // 403
    "RPM",  // 404
    "N1",  // 405
    "MAN PRESS",  // 406
    "EPR",  // 407
    "TORQUE",  // 408
    "FUEL FLOW",  // 409
    "ITT",  // 410
    "IDLE",  // 411
    "VOLTS",  // 412
    "AMPS VOLTS",  // 413
    "OVERSPEED TEST",  // 414
    "MAP/HSI",  // 415
    "BLEED AIR",  // 416
    "PRESS TEST",  // 417
    "CABIN ALT SET",  // 418
    "CABIN RATE SET",  // 419
    "CABIN ALTITUDE",  // 420
    "CABIN RATE",  // 421
    "MASTER ARM",  // 422
    "WEAPONS",  // 423
    "WEAPONS",  // 424
    "WEAPONS",  // 425
    "WEAPONS",  // 426
    "WEAPONS",  // 427
    "WEAPONS",  // 428
    "WEAPONS",  // 429
    "WEAPONS",  // 430
    "WEAPONS",  // 431
    "WEAPONS",  // 432
    "WEAPONS",  // 433
    "WEAPONS",  // 434
    "WEAPON TV",  // 435
    "STROBE LIGHTS",  // 436
    "AOA",  // 437
    "FIRE MODE",  // 438
    "FIRE RATE",  // 439
    "VERTICAL SPEED",  // 440
    "SPD",  // 441
    "SPD",  // 442
    "SPD",  // 443
    "SPD",  // 444
    "SPEED TREND",  // 445
    "CLUTCH",  // 446
    "IGNITER",  // 447
    "ATTITUDE",  // 448
    "WATER QTY",  // 449
};
