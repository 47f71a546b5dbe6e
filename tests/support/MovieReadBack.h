/*
 * Opens a movie file with libavformat and, only when exactly one stream is found, records that
 * stream's codec, frame size and frame rate, then copies each packet's bytes in file order. The
 * result lets a test compare what a writer stored, packet by packet.
 */
#pragma once
// A movie file read back through libavformat's demuxer: its one stream's codec, size and
// rate, and every packet as stored.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <string>
#include <vector>

struct MovieReadBack {
    bool opened = false;
    AVCodecID codec = AV_CODEC_ID_NONE;
    int width = 0;
    int height = 0;
    AVRational rate{0, 1};
    std::vector<std::vector<std::uint8_t>> packets;
    // One flag per packet, in the same order as packets, true for packets marked as key frames.
    std::vector<bool> keys;
};

inline MovieReadBack readMovieBack(const std::string& path) {
    MovieReadBack movie;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return movie;
    // A file with no stream or with several leaves opened false and no packets, though the input
    // is still closed below.
    if (avformat_find_stream_info(format, nullptr) >= 0 && format->nb_streams == 1) {
        const AVStream* stream = format->streams[0];
        movie.opened = true;
        movie.codec = stream->codecpar->codec_id;
        movie.width = stream->codecpar->width;
        movie.height = stream->codecpar->height;
        movie.rate = stream->r_frame_rate;
        AVPacket* packet = av_packet_alloc();
        while (av_read_frame(format, packet) >= 0) {
            movie.packets.emplace_back(packet->data, packet->data + packet->size);
            movie.keys.push_back(packet->flags & AV_PKT_FLAG_KEY);
            // Releases the packet's buffer, after its bytes were copied, before the next read
            // fills the packet again.
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    }
    avformat_close_input(&format);
    return movie;
}
