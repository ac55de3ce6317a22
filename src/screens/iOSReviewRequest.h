#pragma once
// The review request of the other phone platform. This platform asks for reviews through Review.

class iOSReviewRequest {
public:
    // Nothing to ask on this platform.
    static void Request();
};
