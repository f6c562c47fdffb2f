/* navdb_request.h -- what the tests hand the navigation sample plugin with
 * a message: the plugin runs in the tests' own process, so the parameter
 * is the address of one of these. */
#ifndef NAVDB_REQUEST_H
#define NAVDB_REQUEST_H

#include <stdint.h>

enum {
  NAVDB_WALK = 1,      /* first/next over everything */
  NAVDB_INFO = 2,      /* ref */
  NAVDB_FIND = 3,      /* name, id, lat/lon when at, flags */
  NAVDB_FIRST_LAST = 4,/* flags */
  NAVDB_FMS_LATLON = 5,/* index, lat, lon, altitude */
  NAVDB_FMS_CLEAR = 6, /* index */
  NAVDB_FMS_SET = 7,   /* index, ref, altitude */
  NAVDB_FMS_GET = 8,   /* index */
  NAVDB_FMS_COUNT = 9,
  NAVDB_GPS = 10
};

/* Every field starts at zero for the C++ tests' designated initialisers. */
#ifdef __cplusplus
#define NAVDB_ZERO = {}
#else
#define NAVDB_ZERO
#endif
typedef struct NavdbRequest {
  int32_t op NAVDB_ZERO;
  int32_t ref NAVDB_ZERO, index NAVDB_ZERO, altitude NAVDB_ZERO, flags NAVDB_ZERO, at NAVDB_ZERO;
  float lat NAVDB_ZERO, lon NAVDB_ZERO;
  const char *name NAVDB_ZERO, *id NAVDB_ZERO;
} NavdbRequest;

#endif
