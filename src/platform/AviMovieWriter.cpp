#include "platform/AviMovieWriter.h"

#include "link/WireBytes.h"
#include "platform/DibRows.h"
#include "platform/WholeFileWriting.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

namespace {

constexpr AVRational FrameTime{1, 10}; // the movie plays at 10 frames a second
constexpr int IoBufferSize = 1 << 16;

struct EncoderChoice {
    const char* key;
    const char* label;
    AVCodecID codec;
    const char* preferredEncoder; // by name where several encoders serve one codec
    AVPixelFormat pixels;
};

// Offered in this order after the full frames.
constexpr EncoderChoice Encoders[] = {
    {"mjpeg", "Motion JPEG", AV_CODEC_ID_MJPEG, nullptr, AV_PIX_FMT_YUV420P},
    {"ffv1", "FFV1 (Lossless)", AV_CODEC_ID_FFV1, nullptr, AV_PIX_FMT_BGR0},
    {"h264", "H.264", AV_CODEC_ID_H264, "libx264", AV_PIX_FMT_YUV420P},
    {"mpeg4", "MPEG-4", AV_CODEC_ID_MPEG4, nullptr, AV_PIX_FMT_YUV420P},
};

const EncoderChoice* choiceOf(const std::string& key) {
    for (const EncoderChoice& choice : Encoders)
        if (key == choice.key)
            return &choice;
    return nullptr;
}

void quietLibraries() {
    // The libraries' notes would otherwise go to the program's console on every export.
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_ERROR);
        return true;
    }();
    (void)quiet;
}

bool takesPixels(const AVCodec* codec, AVPixelFormat pixels) {
    if (!codec->pix_fmts)
        return true;
    for (const AVPixelFormat* format = codec->pix_fmts; *format != AV_PIX_FMT_NONE; ++format)
        if (*format == pixels)
            return true;
    return false;
}

// Formats that keep one colour sample for two pixels need sizes divisible by two: why this
// size cannot be taken, or nothing when it can.
std::string sizeRefusal(AVPixelFormat pixels, int width, int height) {
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(pixels);
    if (!descriptor || width <= 0 || height <= 0)
        return "needs a width and a height above 0";
    const int across = 1 << descriptor->log2_chroma_w;
    const int down = 1 << descriptor->log2_chroma_h;
    const bool widthTaken = width % across == 0;
    const bool heightTaken = height % down == 0;
    if (widthTaken && heightTaken)
        return {};
    auto multiple = [](int divisor, const char* side) {
        return divisor == 2 ? std::string("an even ") + side
                            : std::string("a ") + side + " divisible by " + std::to_string(divisor);
    };
    if (!widthTaken && !heightTaken && across == down)
        return "needs " + multiple(across, "width and height");
    if (!widthTaken && !heightTaken)
        return "needs " + multiple(across, "width") + " and " + multiple(down, "height");
    return "needs " + (widthTaken ? multiple(down, "height") : multiple(across, "width"));
}

// The encoder this libavcodec has for the choice and the AVI muxer takes, whatever the size.
const AVCodec* encoderOf(const EncoderChoice& choice) {
    quietLibraries();
    const AVCodec* codec = nullptr;
    if (choice.preferredEncoder)
        codec = avcodec_find_encoder_by_name(choice.preferredEncoder);
    if (!codec)
        codec = avcodec_find_encoder(choice.codec);
    if (!codec || !takesPixels(codec, choice.pixels))
        return nullptr;
    const AVOutputFormat* avi = av_guess_format("avi", nullptr, nullptr);
    if (!avi || avformat_query_codec(avi, choice.codec, FF_COMPLIANCE_NORMAL) != 1)
        return nullptr;
    return codec;
}

const AVCodec* encoderFor(const EncoderChoice& choice, int width, int height) {
    const AVCodec* codec = encoderOf(choice);
    return codec && sizeRefusal(choice.pixels, width, height).empty() ? codec : nullptr;
}

// Quality 0 to 100 onto the quantiser scale of the JPEG-like encoders, 31 (coarsest) to 2.
int quantiserOf(int quality) {
    return 31 - std::clamp(quality, 0, 100) * 29 / 100;
}
// And onto x264's constant rate factor, 51 (coarsest) to 0 (lossless).
int rateFactorOf(int quality) {
    return (100 - std::clamp(quality, 0, 100)) * 51 / 100;
}

// The system's reason of a failed call, as the muxer's error code.
int failureCode() {
    return AVERROR(errno ? errno : EIO);
}

// A write that fails inside a seek's flush is reported here too, so that the muxer stops and
// the movie fails; the temporary's commit would refuse it all the same.
int writeBytes(void* opaque, std::uint8_t* bytes, int size) {
    auto* file = static_cast<std::FILE*>(opaque);
    errno = 0;
    if (std::fwrite(bytes, 1, static_cast<std::size_t>(size), file) !=
            static_cast<std::size_t>(size) ||
        std::ferror(file))
        return failureCode();
    return size;
}

std::int64_t seekBytes(void* opaque, std::int64_t offset, int whence) {
    auto* file = static_cast<std::FILE*>(opaque);
    errno = 0;
    if (whence & AVSEEK_SIZE) {
        const off_t here = ftello(file);
        if (here < 0 || fseeko(file, 0, SEEK_END) != 0)
            return failureCode();
        const off_t size = ftello(file);
        if (size < 0 || fseeko(file, here, SEEK_SET) != 0)
            return failureCode();
        return size;
    }
    if (fseeko(file, offset, whence & ~AVSEEK_FORCE) != 0 || std::ferror(file))
        return failureCode();
    const off_t reached = ftello(file);
    return reached < 0 ? failureCode() : reached;
}

std::uint32_t le32At(const std::string& bytes, std::size_t at) {
    return wire::getU32(reinterpret_cast<const std::uint8_t*>(bytes.data() + at));
}

bool writeLe32At(std::FILE* file, std::size_t at, std::uint32_t value) {
    std::uint8_t bytes[4];
    wire::putU32(bytes, value);
    return fseeko(file, static_cast<off_t>(at), SEEK_SET) == 0 &&
           std::fwrite(bytes, 1, 4, file) == 4;
}

// What the muxer writes differently from movies of this kind in the full frames' headers: it
// leaves the stream header's handler empty where the compressor names itself "DIB ", and it
// counts the bitmap header's image size without the rows' padding, which readers that trust
// it misread at widths whose rows are padded. The bitmap header keeps "no compression".
bool completeFullFrameHeaders(std::FILE* file) {
    constexpr std::size_t HeaderPart = 4096;
    std::string start(HeaderPart, '\0');
    if (fseeko(file, 0, SEEK_SET) != 0)
        return false;
    start.resize(std::fread(start.data(), 1, HeaderPart, file));
    const std::size_t header = start.find("strh");
    if (header == std::string::npos || header + 16 > start.size() ||
        start.compare(header + 8, 4, "vids") != 0)
        return false;
    // The bitmap header follows the stream header: size 40, width, height, ..., image size.
    const std::size_t bitmap = start.find("strf", header) + 8;
    if (bitmap < 8 || bitmap + 24 > start.size() || le32At(start, bitmap) != 40)
        return false;
    const std::uint32_t width = le32At(start, bitmap + 4);
    const std::uint32_t height = le32At(start, bitmap + 8);
    const std::uint64_t imageSize = std::uint64_t{dibRowBytes(static_cast<int>(width))} * height;
    if (width > 0x7fffffff || imageSize > 0xffffffff)
        return false;
    return fseeko(file, static_cast<off_t>(header + 12), SEEK_SET) == 0 &&
           std::fwrite("DIB ", 1, 4, file) == 4 &&
           writeLe32At(file, bitmap + 20, static_cast<std::uint32_t>(imageSize)) &&
           std::fflush(file) == 0;
}

struct IoFree {
    void operator()(AVIOContext* io) const {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct FormatFree {
    void operator()(AVFormatContext* format) const { avformat_free_context(format); }
};
struct CodecFree {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerFree {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

} // namespace

// Declared so that the file goes last: everything that writes into it is released first.
struct AviMovieWriter::Movie {
    TemporaryBeside file;
    std::unique_ptr<AVIOContext, IoFree> io;
    std::unique_ptr<AVFormatContext, FormatFree> format;
    std::unique_ptr<AVCodecContext, CodecFree> codec; // none for full frames
    std::unique_ptr<AVFrame, FrameFree> frame;
    std::unique_ptr<SwsContext, ScalerFree> scaler;
    std::unique_ptr<AVPacket, PacketFree> packet;
    AVStream* stream = nullptr;
    int width = 0;
    int height = 0;

    // Hands the encoder's waiting packets to the muxer; false when one cannot be written.
    bool drainEncoder() {
        for (;;) {
            const int received = avcodec_receive_packet(codec.get(), packet.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return true;
            if (received < 0)
                return false;
            if (!writePacket())
                return false;
        }
    }

    bool writePacket() {
        packet->stream_index = stream->index;
        av_packet_rescale_ts(packet.get(), FrameTime, stream->time_base);
        return av_interleaved_write_frame(format.get(), packet.get()) >= 0;
    }
};

std::vector<MovieEncoder> movieEncodersFor(int width, int height) {
    std::vector<MovieEncoder> offered{{UncompressedMovieKey, "Full Frames (Uncompressed)", {}}};
    for (const EncoderChoice& choice : Encoders)
        if (encoderOf(choice))
            offered.push_back(
                {choice.key, choice.label, sizeRefusal(choice.pixels, width, height)});
    return offered;
}

AviMovieWriter::AviMovieWriter() = default;
AviMovieWriter::~AviMovieWriter() = default;

MovieError AviMovieWriter::fail(MovieError error) {
    if (movie_ && reason_.empty())
        reason_ = movie_->file.streamFailure();
    if (movie_ && movie_->io && movie_->io->error < 0 && reason_.empty()) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(movie_->io->error, text, sizeof text);
        reason_ = text;
    }
    movie_.reset();
    failed_ = error;
    return error;
}

MovieError AviMovieWriter::open(const std::string& path, int width, int height,
                                const MovieCompression& compression) {
    if (movie_ || failed_ != MovieError::None)
        return fail(MovieError::CantOpenFile);
    quietLibraries();
    movie_ = std::make_unique<Movie>();
    Movie& movie = *movie_;
    movie.width = width;
    movie.height = height;
    frames_ = 0;
    notYetSafe_.clear();

    if (const WriteResult created = movie.file.create(path); !created) {
        reason_ = created.error;
        return fail(MovieError::CantOpenFile);
    }
    auto* buffer = static_cast<unsigned char*>(av_malloc(IoBufferSize));
    if (!buffer)
        return fail(MovieError::CantOpenFile);
    movie.io.reset(avio_alloc_context(buffer, IoBufferSize, 1, movie.file.file(), nullptr,
                                      writeBytes, seekBytes));
    if (!movie.io) {
        av_free(buffer);
        return fail(MovieError::CantOpenFile);
    }

    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "avi", nullptr) < 0 || !format)
        return fail(MovieError::CantCreateStream);
    movie.format.reset(format);
    format->pb = movie.io.get();
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    movie.stream = avformat_new_stream(format, nullptr);
    movie.packet.reset(av_packet_alloc());
    if (!movie.stream || !movie.packet || width <= 0 || height <= 0)
        return fail(MovieError::CantCreateStream);
    movie.stream->time_base = FrameTime;
    movie.stream->avg_frame_rate = av_inv_q(FrameTime);
    // The muxer writes a stream's title as its name ("strn").
    if (av_dict_set(&movie.stream->metadata, "title", "Video #1", 0) < 0)
        return fail(MovieError::CantCreateStream);

    if (compression.encoder == UncompressedMovieKey) {
        AVCodecParameters* parameters = movie.stream->codecpar;
        parameters->codec_type = AVMEDIA_TYPE_VIDEO;
        parameters->codec_id = AV_CODEC_ID_RAWVIDEO;
        parameters->width = width;
        parameters->height = height;
        parameters->format = AV_PIX_FMT_BGR24;
        parameters->bits_per_coded_sample = 24;
    } else {
        const EncoderChoice* choice = choiceOf(compression.encoder);
        const AVCodec* encoder = choice ? encoderFor(*choice, width, height) : nullptr;
        if (!encoder)
            return fail(MovieError::CantCreateStream);
        movie.codec.reset(avcodec_alloc_context3(encoder));
        AVCodecContext* codec = movie.codec.get();
        if (!codec)
            return fail(MovieError::CantCreateStream);
        codec->width = width;
        codec->height = height;
        codec->pix_fmt = choice->pixels;
        codec->time_base = FrameTime;
        codec->framerate = av_inv_q(FrameTime);
        codec->max_b_frames = 0; // AVI keeps one time a frame: no reordering
        if (choice->codec == AV_CODEC_ID_MJPEG)
            codec->color_range = AVCOL_RANGE_JPEG;
        if (compression.keyFrameEvery > 0)
            codec->gop_size = compression.keyFrameEvery;
        if (compression.dataRateKBPerSecond > 0) {
            codec->bit_rate = std::int64_t{compression.dataRateKBPerSecond} * 8000;
        } else if (choice->codec == AV_CODEC_ID_H264) {
            av_opt_set_int(codec->priv_data, "crf", rateFactorOf(compression.quality), 0);
        } else if (choice->codec != AV_CODEC_ID_FFV1) {
            codec->flags |= AV_CODEC_FLAG_QSCALE;
            codec->global_quality = FF_QP2LAMBDA * quantiserOf(compression.quality);
        }
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(codec, encoder, nullptr) < 0)
            return fail(MovieError::CantCreateStream);
        if (avcodec_parameters_from_context(movie.stream->codecpar, codec) < 0)
            return fail(MovieError::CantSetFormat);

        movie.frame.reset(av_frame_alloc());
        if (!movie.frame)
            return fail(MovieError::CantCreateStream);
        movie.frame->format = codec->pix_fmt;
        movie.frame->width = width;
        movie.frame->height = height;
        movie.frame->color_range = codec->color_range;
        if (av_frame_get_buffer(movie.frame.get(), 0) < 0)
            return fail(MovieError::CantCreateStream);
        movie.scaler.reset(sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height,
                                          choice->pixels, SWS_POINT, nullptr, nullptr, nullptr));
        if (!movie.scaler)
            return fail(MovieError::CantCreateStream);
        if (codec->color_range == AVCOL_RANGE_JPEG) {
            const int* table = sws_getCoefficients(SWS_CS_DEFAULT);
            sws_setColorspaceDetails(movie.scaler.get(), table, 1, table, 1, 0, 1 << 16, 1 << 16);
        }
    }

    // Raw rows are stored bottom-up as the view reads them, with a positive height.
    AVDictionary* options = nullptr;
    if (!movie.codec)
        av_dict_set(&options, "flipped_raw_rgb", "1", 0);
    const int written = avformat_write_header(format, &options);
    av_dict_free(&options);
    // A header that the disk refused is a failed write, told with the system's reason.
    if (written < 0)
        return fail(movie.io->error < 0 || !movie.file.streamFailure().empty()
                        ? MovieError::CantWrite
                        : MovieError::CantSetFormat);
    return MovieError::None;
}

MovieError AviMovieWriter::writeFrame(std::span<const std::uint8_t> rgbRowsBottomUp) {
    if (!movie_)
        return failed_ != MovieError::None ? failed_ : MovieError::CantWrite;
    Movie& movie = *movie_;
    const std::size_t pixelBytes = 3 * static_cast<std::size_t>(movie.width) * movie.height;
    if (rgbRowsBottomUp.size() < pixelBytes)
        return fail(MovieError::CantWrite);

    if (!movie.codec) {
        const std::size_t size = dibRowBytes(movie.width) * movie.height;
        if (av_new_packet(movie.packet.get(), static_cast<int>(size)) < 0)
            return fail(MovieError::CantWrite);
        packDibRows(rgbRowsBottomUp, movie.width, movie.height,
                    std::span<std::uint8_t>(movie.packet->data, size));
        movie.packet->pts = movie.packet->dts = frames_;
        movie.packet->duration = 1;
        movie.packet->flags |= AV_PKT_FLAG_KEY;
        if (!movie.writePacket())
            return fail(MovieError::CantWrite);
    } else {
        if (av_frame_make_writable(movie.frame.get()) < 0)
            return fail(MovieError::CantWrite);
        // The rows come bottom-up: start at the top row and step backwards.
        const int stride = 3 * movie.width;
        const std::uint8_t* top = rgbRowsBottomUp.data() + std::size_t(movie.height - 1) * stride;
        const std::uint8_t* source[] = {top};
        const int strides[] = {-stride};
        sws_scale(movie.scaler.get(), source, strides, 0, movie.height, movie.frame->data,
                  movie.frame->linesize);
        movie.frame->pts = frames_;
        // A fixed quantiser is read from each frame.
        movie.frame->quality = movie.codec->global_quality;
        if (avcodec_send_frame(movie.codec.get(), movie.frame.get()) < 0 || !movie.drainEncoder())
            return fail(MovieError::CantWrite);
    }
    ++frames_;
    return MovieError::None;
}

MovieError AviMovieWriter::finish() {
    if (!movie_)
        return failed_ != MovieError::None ? failed_ : MovieError::CantWrite;
    Movie& movie = *movie_;
    if (movie.codec &&
        (avcodec_send_frame(movie.codec.get(), nullptr) < 0 || !movie.drainEncoder()))
        return fail(MovieError::CantWrite);
    // The trailer writes the index and the frame counts of the headers.
    if (av_write_trailer(movie.format.get()) < 0)
        return fail(MovieError::CantWrite);
    avio_flush(movie.io.get());
    if (movie.io->error < 0 || (!movie.codec && !completeFullFrameHeaders(movie.file.file())))
        return fail(MovieError::CantWrite);
    // The commit also fails on any write or seek that failed out of the muxer's sight.
    const WriteResult committed = movie.file.commit();
    if (!committed) {
        reason_ = committed.error;
        return fail(MovieError::CantWrite);
    }
    notYetSafe_ = committed.notYetSafe;
    movie_.reset();
    return MovieError::None;
}
