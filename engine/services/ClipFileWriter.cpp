/*
 * Encodes pictures one at a time and muxes them into a video file through FFmpeg. Open builds the
 * whole chain (muxer, encoder, stream, reusable frame and, for MP4, a colour converter) before it
 * creates the file. A write call fills the shared frame and hands it to Send, which numbers it,
 * encodes it and writes out whatever packets are ready. Finish must come last: it drains the
 * packets the encoder still holds, then writes the trailer and closes the file.
 */
#include "engine/services/ClipFileWriter.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace Engine {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

// Owns the FFmpeg objects except the stream, which belongs to the format context. Pointers start
// null and the release calls accept null, so Open can return at any step and leave the cleanup to
// the destructor.
struct ClipFileWriter::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* encoder = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int sourceWidth = 0;  // the RGBA frames' width (MP4 may drop one column)
    // Counted in units of 1/frameRate second: at 30 fps, frame 45 is shown at 1.5 s.
    int64_t nextPts = 0;
    bool finished = false;

    ~State() {
        // Freeing the format context does not close its file, so that comes first. After a
        // completed Finish pb is null and this is skipped.
        if (format && format->pb) avio_closep(&format->pb);
        avformat_free_context(format);
        avcodec_free_context(&encoder);
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
};

ClipFileWriter::ClipFileWriter() : state(std::make_unique<State>()) {}
ClipFileWriter::~ClipFileWriter() = default;

Result<std::unique_ptr<ClipFileWriter>> ClipFileWriter::Open(Kind kind, const std::filesystem::path& path, int width,
                                                             int height, int frameRate, bool useX264) {
    const bool mp4 = kind == Kind::Mp4;
    // Clearing the lowest bit rounds down to even: 641 becomes 640, and 1 becomes 0, which the
    // range check then refuses.
    const int outWidth = mp4 ? width & ~1 : width;
    const int outHeight = mp4 ? height & ~1 : height;
    if (outWidth < 2 || outHeight < 2 || frameRate < 1) return MakeError("video size or frame rate out of range");

    // This level is global to the process, so it silences FFmpeg's log for other users of the
    // library too.
    av_log_set_level(AV_LOG_QUIET);
    std::unique_ptr<ClipFileWriter> writer(new ClipFileWriter());
    State& s = *writer->state;
    s.sourceWidth = width;
    const std::string file = path.string();
    int code = avformat_alloc_output_context2(&s.format, nullptr, mp4 ? "mp4" : "gif", file.c_str());
    if (code < 0 || !s.format) return MakeError("video: no " + std::string(mp4 ? "MP4" : "GIF") + " muxer: " + AvError(code));

    const AVCodec* codec = nullptr;
    if (mp4) {
        if (useX264) codec = avcodec_find_encoder_by_name("libx264");
        // Reached when libx264 was not wanted or not found. A libx264 that is found but fails to
        // open is an error, with no second try.
        if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    } else {
        codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
    }
    if (!codec) return MakeError(std::string("video: this FFmpeg has no ") + (mp4 ? "H.264 or MPEG-4" : "GIF") + " encoder");
    writer->codec = codec->name;

    s.encoder = avcodec_alloc_context3(codec);
    s.packet = av_packet_alloc();
    s.frame = av_frame_alloc();
    if (!s.encoder || !s.packet || !s.frame) return MakeError("video: out of memory");
    s.encoder->width = outWidth;
    s.encoder->height = outHeight;
    // One tick is one frame, so a plain frame counter can serve as the timestamp.
    s.encoder->time_base = AVRational{1, frameRate};
    s.encoder->framerate = AVRational{frameRate, 1};
    s.encoder->pix_fmt = mp4 ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_PAL8;
    if (mp4) {
        // At least one keyframe a second, which bounds how far a player must decode after a seek.
        s.encoder->gop_size = frameRate;
        // These tags describe what swscale produces by default from RGB: limited range with the
        // BT.601 matrix. A player that assumed another matrix would show shifted colours.
        s.encoder->color_range = AVCOL_RANGE_MPEG;
        s.encoder->colorspace = AVCOL_SPC_SMPTE170M;
        s.encoder->color_primaries = AVCOL_PRI_SMPTE170M;
        s.encoder->color_trc = AVCOL_TRC_SMPTE170M;
        // Two threads each: the clip is small, and the window keeps drawing beside it.
        s.encoder->thread_count = 2;
        if (writer->codec == "libx264") {
            av_opt_set(s.encoder->priv_data, "preset", "veryfast", 0);
            av_opt_set(s.encoder->priv_data, "crf", "18", 0);
        } else {
            // mpeg4 has no crf, so it gets a fixed quantiser of 3, given in FFmpeg's lambda units
            // (118 * 3 = 354).
            s.encoder->flags |= AV_CODEC_FLAG_QSCALE;
            s.encoder->global_quality = FF_QP2LAMBDA * 3;
        }
    }
    // MP4 keeps the codec headers in the container, not in the stream. The encoder reads this flag
    // when it opens, so it must be set before avcodec_open2.
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER) s.encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((code = avcodec_open2(s.encoder, codec, nullptr)) < 0) {
        return MakeError("video: the " + writer->codec + " encoder does not start: " + AvError(code));
    }
    s.stream = avformat_new_stream(s.format, nullptr);
    if (!s.stream) return MakeError("video: out of memory");
    s.stream->time_base = s.encoder->time_base;
    // Copied after the encoder is open, since only then do its parameters include the generated
    // headers.
    avcodec_parameters_from_context(s.stream->codecpar, s.encoder);

    s.frame->format = s.encoder->pix_fmt;
    s.frame->width = outWidth;
    s.frame->height = outHeight;
    // Needs the format and size set above. For PAL8 it also allocates the palette plane that
    // WriteIndexed fills.
    if ((code = av_frame_get_buffer(s.frame, 0)) < 0) return MakeError("video: " + AvError(code));
    if (mp4) {
        // Only an MP4 gets a scaler; the two write methods test it to tell which kind of file is
        // open.
        s.scaler = sws_getContext(outWidth, outHeight, AV_PIX_FMT_RGBA, outWidth, outHeight, AV_PIX_FMT_YUV420P,
                                  SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!s.scaler) return MakeError("video: no colour conversion to yuv420p");
    }

    // Opened late, so a failure in any step above leaves no file behind.
    if ((code = avio_open(&s.format->pb, file.c_str(), AVIO_FLAG_WRITE)) < 0) {
        return MakeError("video: cannot write " + file + ": " + AvError(code));
    }
    AVDictionary* options = nullptr;
    // Moves the index to the front of the file when the trailer is written, so playback can begin
    // before the whole file has loaded.
    if (mp4) av_dict_set(&options, "movflags", "+faststart", 0);
    if (!mp4) av_dict_set(&options, "loop", "0", 0);  // forever
    code = avformat_write_header(s.format, &options);
    // avformat_write_header leaves the options it did not use in the dictionary, so it is freed on
    // success and failure alike.
    av_dict_free(&options);
    if (code < 0) return MakeError("video: cannot start " + file + ": " + AvError(code));
    return writer;
}

Result<void> ClipFileWriter::WriteRgba(const uint8_t* rgba) {
    State& s = *state;
    if (!s.scaler) return MakeError("video: not an RGBA writer");
    // The encoder may still hold a reference to the previous picture; this gives the frame its own
    // buffer, so queued pictures are not overwritten.
    if (int code = av_frame_make_writable(s.frame); code < 0) return MakeError("video: " + AvError(code));
    const uint8_t* planes[1] = {rgba};
    // The step between rows follows the source width, not the encoded one: at 641 pixels it is
    // 2564 bytes, though only 640 pixels are read.
    const int strides[1] = {s.sourceWidth * 4};
    sws_scale(s.scaler, planes, strides, 0, s.frame->height, s.frame->data, s.frame->linesize);
    return Send(false);
}

Result<void> ClipFileWriter::WriteIndexed(const uint8_t* indices, const std::array<uint32_t, 256>& palette) {
    State& s = *state;
    if (s.scaler) return MakeError("video: not a palette writer");
    if (int code = av_frame_make_writable(s.frame); code < 0) return MakeError("video: " + AvError(code));
    // Copied row by row because the frame's rows may be padded beyond the width.
    for (int y = 0; y < s.frame->height; ++y) {
        std::memcpy(s.frame->data[0] + size_t(y) * size_t(s.frame->linesize[0]), indices + size_t(y) * size_t(s.frame->width),
                    size_t(s.frame->width));
    }
    std::memcpy(s.frame->data[1], palette.data(), sizeof(uint32_t) * palette.size());
    return Send(false);
}

Result<void> ClipFileWriter::Send(bool flush) {
    State& s = *state;
    int code = 0;
    if (flush) {
        code = avcodec_send_frame(s.encoder, nullptr);
    } else {
        s.frame->pts = s.nextPts++;
        code = avcodec_send_frame(s.encoder, s.frame);
    }
    if (code < 0) return MakeError("video: encoding failed: " + AvError(code));
    // One frame can yield no packet or several, so this reads until the encoder wants more input
    // (EAGAIN) or, after a flush, has nothing left (EOF).
    while ((code = avcodec_receive_packet(s.encoder, s.packet)) >= 0) {
        // The muxer may have replaced the stream's time base when the header was written. From
        // 1/25 to GIF's 1/100, timestamp 3 becomes 12.
        av_packet_rescale_ts(s.packet, s.encoder->time_base, s.stream->time_base);
        s.packet->stream_index = s.stream->index;
        if (int written = av_interleaved_write_frame(s.format, s.packet); written < 0) {
            av_packet_unref(s.packet);
            return MakeError("video: cannot write a frame: " + AvError(written));
        }
    }
    if (code != AVERROR(EAGAIN) && code != AVERROR_EOF) return MakeError("video: encoding failed: " + AvError(code));
    return {};
}

Result<void> ClipFileWriter::Finish() {
    State& s = *state;
    if (s.finished) return {};
    // Must precede the trailer, which has to account for the delayed packets as well.
    if (auto drained = Send(true); !drained) return drained;
    s.finished = true;
    if (int code = av_write_trailer(s.format); code < 0) return MakeError("video: cannot finish the file: " + AvError(code));
    // Closing flushes buffered bytes, so a late disk error shows up here.
    if (int code = avio_closep(&s.format->pb); code < 0) return MakeError("video: cannot finish the file: " + AvError(code));
    return {};
}

}  // namespace Engine
