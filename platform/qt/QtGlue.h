// The Qt side of the layer's classes. Only the layer's own files include
// this header; the program sees the classes alone.
#pragma once

#include <QImage>
#include <QRegion>
#include <cstdint>
#include <vector>

class QWidget;

// The window a dialog opens over: the active window, else the main form's.
QWidget* DialogParent();

// The region behind a region handle; an empty region for an unknown handle.
QRegion RegionOf(uintptr_t region);

// An image of 24-bit B, G, R pixels picked from rows: pixel (c, r) shows
// pixel columns[c] of rows[r]; where the row is null or the column negative
// the image stays transparent.
QImage ImageOfRows(const std::vector<const uint8_t*>& rows, const std::vector<int>& columns);
