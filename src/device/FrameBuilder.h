#pragma once

// The command frames the PC sends, byte for byte:
//
//   A2 A2 A2 A3 kind id bank type channel code link 00 len(2, LE) payload check AA
//
// kind 0xB3 write or 0xB4 request; check is the XOR of every byte from the kind byte to the last
// payload byte. Each builder copies its payload from the parameter image and returns a new frame,
// or nothing for an address outside the image. The builders keep no state and may run on any
// thread; the caller holds g_SendLock while it reads the image.

#include "FrameRequest.h"
#include "SendData.h"

#include <cstdint>
#include <memory>

constexpr std::uint8_t FRAME_PREAMBLE = 0xA2;
constexpr std::uint8_t FRAME_START = 0xA3;
constexpr std::uint8_t FRAME_KIND_WRITE = 0xB3;
constexpr std::uint8_t FRAME_KIND_REQUEST = 0xB4;
constexpr std::uint8_t FRAME_END = 0xAA;
constexpr std::uint8_t BANK_DATA_CODE = 0xAB;
constexpr std::uint8_t REPLY_ACK = 100;
constexpr std::uint8_t REPLY_REJECT = 101;
constexpr std::uint8_t REPLY_DATA = 102;
constexpr int kFrameHeaderBytes = 14;
constexpr int kFrameOverheadBytes = 16;

struct FrameHeader
{
    std::uint8_t kind = FRAME_KIND_WRITE;
    std::uint8_t bank = 0;
    std::uint8_t type = 0;
    std::uint8_t channel = 0;
    std::uint8_t code = 0;
    std::uint8_t link = 0;
};

// Lays out a whole frame around its payload: preamble, start, header, length, payload, check,
// end. The firmware update builds its frames with it too.
std::unique_ptr<CSendData> MakeFrame(const FrameHeader& header, const std::uint8_t* payload,
                                     std::size_t length);
// Writes the check byte and the end byte of a laid-out frame of the given length.
void FinishFrame(std::uint8_t* buffer, std::size_t length);
std::uint8_t FrameCheck(const std::uint8_t* buffer, std::size_t length);

std::unique_ptr<CSendData> BuildItemFrame(int type, int channel, int code);
std::unique_ptr<CSendData> BuildBlockFrame(int bank, int type, int index, int fromLive);
std::unique_ptr<CSendData> BuildBankRequest(int bank, int type, int index, int intoLive);
std::unique_ptr<CSendData> BuildSystemRequest(int subCommand, int value);
std::unique_ptr<CSendData> BuildSystemWrite(int subCommand, int value);
// The frame a model request names (change scan, packers).
std::unique_ptr<CSendData> BuildRequestedFrame(const FrameRequest& request);
