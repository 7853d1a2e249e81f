// The decoder of encoded image bands: line codes with tokens, raw rows and plain run-length.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes Size stored bytes of an encoded band into Rows rows of Width pixels, Stride bytes a
// row, the band's lowest row first; the pad bytes of each row become 0. Flags picks the coding
// (bit 1: plain run-length; else bit 0: raw rows; else line codes and tokens). Output must hold
// Rows x Stride bytes. Nothing outside Input's Size bytes is read and nothing outside the rows'
// Width bytes is written. Raises XB7Exception "Decode: source buffer overflow",
// "Decode: invalid line code" or "Decode: output line overflow".
void DecodeBand(const uint8_t* Input, size_t Size, uint8_t MarkerA, uint8_t MarkerB, uint8_t Flags,
                uint8_t* Output, uint32_t Width, uint32_t Rows, uint32_t Stride);

// The plain run-length coding: v (not A) is v; A 0 is A; A 1 is A A; A k v (k >= 2) is v k
// times. A run continues across row ends; a run left at the band's end is dropped.
void DecodePlainRunLength(const uint8_t* Input, size_t Size, uint8_t MarkerA, uint8_t* Output,
                          uint32_t Rows, uint32_t Width, uint32_t Stride);
