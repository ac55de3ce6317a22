/*
 * Does nothing, so a call to it has no effect.
 */
#include "screens/iOSReviewRequest.h"

void iOSReviewRequest::Request() {}
