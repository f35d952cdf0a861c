#pragma once

// The gallery: pictures of the windows and controls for a person to look at, one PNG per name in
// QAD_GALLERY_DIR (gallery/ in the build folder). The gallery program writes most of them; tests
// that check what a window draws may write theirs too. Each picture goes to a temporary file that
// is then renamed over the old one, so a picture being looked at is never half written, even
// while two processes write the same name.

#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

// Writes a picture into the gallery as name.png.
inline void SaveToGallery(const QImage& image, const QString& name)
{
    const QDir folder(QStringLiteral(QAD_GALLERY_DIR));
    ASSERT_TRUE(folder.mkpath(QStringLiteral("."))) << folder.path().toStdString();
    ASSERT_FALSE(image.isNull()) << name.toStdString();
    QSaveFile file(folder.filePath(name + QStringLiteral(".png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << file.fileName().toStdString();
    EXPECT_TRUE(image.save(&file, "PNG") && file.commit()) << file.fileName().toStdString();
}

// Writes the widget's picture into the gallery as name.png.
inline void SaveToGallery(QWidget& widget, const QString& name)
{
    SaveToGallery(widget.grab().toImage(), name);
}
