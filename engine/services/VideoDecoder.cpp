/*
 * Opens a local video through FFmpeg, checks it against the caller's limits and hands out its
 * pictures one at a time as RGBA. Open builds a State aside and installs it only when its required
 * steps have worked. Next alternates between asking Receive for a frame and feeding the decoder
 * another packet; Receive times the picture and has Convert write its pixels. Rewind reuses the
 * same State, so a clip can play again without a new Open.
 */
#include "engine/services/VideoDecoder.h"

#include <cmath>
#include <system_error>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace Engine {

namespace {

// Containers a promotion video comes in; anything else (playlists, image sequences, concat lists,
// which can name further files) is refused before it is read.
constexpr const char* kFormats = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm";
constexpr const char* kDecoders = "h264,hevc,vp8,vp9,av1,libdav1d,mpeg4";

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

Error Fail(const std::string& what) { return Error{what}; }

}  // namespace

struct VideoDecoder::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    double timeBase = 0.0;
    int64_t startPts = 0;
    bool flushed = false;  // the end of the file was sent to the decoder
    int64_t framesOut = 0;

    // These calls accept null pointers, so a State abandoned halfway through Open releases just
    // what it had acquired.
    ~State() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

// Defined here, where State is complete, because the unique_ptr member has to be able to delete
// it.
VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

Result<void> VideoDecoder::Open(const std::filesystem::path& path, const VideoLimits& limits) {
    // The earlier video goes first, so a failed Open leaves the decoder with no video and a zeroed
    // info().
    state.reset();
    videoInfo = {};
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    if (error) return Fail("cannot read " + path.string() + ": " + error.message());
    if (bytes == 0) return Fail(path.string() + " is empty");
    if (bytes > limits.maxFileBytes) return Fail(path.string() + " is larger than the video size limit");

    av_log_set_level(AV_LOG_QUIET);
    auto next = std::make_unique<State>();
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", kFormats, 0);
    av_dict_set(&options, "codec_whitelist", kDecoders, 0);
    // The explicit scheme keeps a colon in the path from being read as a protocol name.
    const std::string url = "file:" + std::filesystem::absolute(path, error).string();
    int code = avformat_open_input(&next->format, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (code < 0) return Fail("cannot open video " + path.string() + ": " + AvError(code));
    if ((code = avformat_find_stream_info(next->format, nullptr)) < 0) {
        return Fail("cannot read video " + path.string() + ": " + AvError(code));
    }
    const AVCodec* decoder = nullptr;
    next->stream = av_find_best_stream(next->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (next->stream < 0 || !decoder) return Fail(path.string() + " holds no playable video stream");
    AVStream* stream = next->format->streams[next->stream];
    const AVCodecParameters* parameters = stream->codecpar;
    // The limits describe a landscape picture, so an upright one is compared with its sides
    // swapped: 1080x1920 has a long side of 1920 and a short side of 1080 and passes this check
    // under the default limits.
    const bool portrait = parameters->height > parameters->width;
    const int longSide = portrait ? parameters->height : parameters->width;
    const int shortSide = portrait ? parameters->width : parameters->height;
    if (parameters->width <= 0 || parameters->height <= 0) return Fail(path.string() + " has no picture size");
    if (longSide > limits.maxWidth || shortSide > limits.maxHeight) {
        return Fail(path.string() + ": a picture of " + std::to_string(parameters->width) + "x" +
                    std::to_string(parameters->height) + " is larger than the video limit");
    }

    next->codec = avcodec_alloc_context3(decoder);
    if (!next->codec || avcodec_parameters_to_context(next->codec, parameters) < 0) {
        return Fail("cannot set up the decoder for " + path.string());
    }
    // One thread: frames come out in the same order with the same timing on every machine, and a
    // small promotion clip needs no more.
    next->codec->thread_count = 1;
    // The decoder applies this budget to the size found in the stream itself, which can differ
    // from the container's. The product is taken in 64 bits; the default limits give 2073600
    // pixels.
    next->codec->max_pixels = int64_t(limits.maxWidth) * limits.maxHeight;
    next->codec->pkt_timebase = stream->time_base;
    if ((code = avcodec_open2(next->codec, decoder, nullptr)) < 0) {
        return Fail("cannot open the decoder for " + path.string() + ": " + AvError(code));
    }
    next->packet = av_packet_alloc();
    next->frame = av_frame_alloc();
    if (!next->packet || !next->frame) return Fail("out of memory opening " + path.string());

    next->timeBase = av_q2d(stream->time_base);
    next->startPts = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    AVRational rate = av_guess_frame_rate(next->format, stream, nullptr);
    videoInfo.width = parameters->width;
    videoInfo.height = parameters->height;
    // The rate ends up between 1 and 240, with 30 replacing a missing or implausible one, because
    // Receive may divide by it.
    videoInfo.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0;
    if (!std::isfinite(videoInfo.frameRate) || videoInfo.frameRate < 1.0 || videoInfo.frameRate > 240.0) {
        videoInfo.frameRate = 30.0;
    }
    // The stream counts its duration in its own time base, the container in AV_TIME_BASE units:
    // 450000 ticks of 1/90000 second give 5 seconds. A length beyond a day is treated as unknown
    // and becomes 0.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        videoInfo.length = double(stream->duration) * next->timeBase;
    } else if (next->format->duration > 0) {
        videoInfo.length = double(next->format->duration) / AV_TIME_BASE;
    }
    if (!std::isfinite(videoInfo.length) || videoInfo.length < 0.0 || videoInfo.length > 24 * 3600.0) {
        videoInfo.length = 0.0;
    }
    videoInfo.hasAudio = av_find_best_stream(next->format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    state = std::move(next);
    return {};
}

// A packet may yield no frame or several, so the decoder is emptied before it is fed again. After
// the end, further calls keep returning false until Rewind or Open.
Result<bool> VideoDecoder::Next(VideoFrame& frame) {
    if (!state) return Fail("no video is open");
    for (;;) {
        auto received = Receive(frame);
        if (!received || *received) return received;
        if (state->flushed) return false;  // drained: the end of the stream
        const int code = av_read_frame(state->format, state->packet);
        if (code == AVERROR_EOF) {
            // Sending the end lets the decoder hand out the frames it still holds.
            avcodec_send_packet(state->codec, nullptr);
            state->flushed = true;
            continue;
        }
        if (code < 0) return Fail("cannot read the video: " + AvError(code));
        if (state->packet->stream_index == state->stream) {
            const int sent = avcodec_send_packet(state->codec, state->packet);
            // The packet's reference is given back before the result is checked, so the error
            // return does not keep it.
            av_packet_unref(state->packet);
            if (sent < 0 && sent != AVERROR(EAGAIN)) return Fail("the video is damaged: " + AvError(sent));
        } else {
            av_packet_unref(state->packet);
        }
    }
}

Result<bool> VideoDecoder::Receive(VideoFrame& frame) {
    // Both codes mean no frame now; Next tells a hungry decoder from a finished one by flushed.
    const int code = avcodec_receive_frame(state->codec, state->frame);
    if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return false;
    if (code < 0) return Fail("the video is damaged: " + AvError(code));
    AVFrame& decoded = *state->frame;
    // Convert sizes its buffer and scaler from videoInfo, so a picture of another size must not
    // get that far.
    if (decoded.width != videoInfo.width || decoded.height != videoInfo.height) {
        av_frame_unref(state->frame);
        return Fail("the video changes its picture size");
    }
    const int64_t pts = decoded.best_effort_timestamp;
    if (pts != AV_NOPTS_VALUE) {
        // With a start of 3000 and a time base of 1/90000, a timestamp of 93000 becomes 1 second.
        frame.time = double(pts - state->startPts) * state->timeBase;
    } else {
        frame.time = double(state->framesOut) / videoInfo.frameRate;
    }
    if (!std::isfinite(frame.time) || frame.time < 0.0) frame.time = 0.0;
    ++state->framesOut;
    Convert(frame);
    av_frame_unref(state->frame);
    return true;
}

void VideoDecoder::Convert(VideoFrame& frame) {
    const int w = videoInfo.width;
    const int h = videoInfo.height;
    // The scaler is kept while the pixel format stays the same and replaced when it changes.
    state->scaler = sws_getCachedContext(state->scaler, w, h, AVPixelFormat(state->frame->format), w, h,
                                         AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
    frame.rgba.resize(size_t(w) * size_t(h) * 4);
    if (!state->scaler) {
        std::fill(frame.rgba.begin(), frame.rgba.end(), uint8_t(0));
        return;
    }
    // Written from the last row up, so row 0 is the picture's bottom, as textures want it.
    uint8_t* planes[4] = {frame.rgba.data() + size_t(h - 1) * size_t(w) * 4, nullptr, nullptr, nullptr};
    // In a 4x2 picture the top row goes to byte 16, and the stride of -16 brings the bottom row to
    // byte 0.
    int strides[4] = {-w * 4, 0, 0, 0};
    sws_scale(state->scaler, state->frame->data, state->frame->linesize, 0, h, planes, strides);
}

Result<void> VideoDecoder::Rewind() {
    if (!state) return Fail("no video is open");
    const int code = av_seek_frame(state->format, state->stream, state->startPts, AVSEEK_FLAG_BACKWARD);
    if (code < 0) return Fail("cannot rewind the video: " + AvError(code));
    // The flush drops frames held from the old position and lets a decoder that was sent the end
    // accept packets again. With flushed left set, Next would report the end at its first empty
    // Receive.
    avcodec_flush_buffers(state->codec);
    state->flushed = false;
    state->framesOut = 0;
    return {};
}

}  // namespace Engine
