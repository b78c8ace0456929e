#pragma once

#include <QString>
#include <QStringList>

inline const QString kFaceMing = QStringLiteral("新細明體");
inline const QString kFaceKai = QStringLiteral("標楷體");

// The faces the program draws in: the names the windows show, and the short
// names show files and the command line take as well.
struct FaceName
{
    QString name;
    QString shortName;
    QString standInPackage; // the Debian package of the face standing in for it
};
inline const FaceName kFaces[] = {
    {kFaceMing, QStringLiteral("ming"), QStringLiteral("fonts-arphic-uming")},
    {kFaceKai, QStringLiteral("kai"), QStringLiteral("fonts-cns11643-kai")}};

// The face a name or a short name means; empty when none.
inline QString faceNamed(const QString &nameOrShort)
{
    for (const FaceName &face : kFaces)
        if (nameOrShort == face.name || nameOrShort == face.shortName)
            return face.name;
    return {};
}

inline QStringList standInPackages(const QStringList &faces)
{
    QStringList packages;
    for (const FaceName &face : kFaces)
        if (faces.contains(face.name))
            packages.append(face.standInPackage);
    return packages;
}

inline QString shortFaceName(const QString &name)
{
    for (const FaceName &face : kFaces)
        if (name == face.name)
            return face.shortName;
    return {};
}

// The type settings the canvas applies to everything it draws afterwards.
struct CanvasFont
{
    QString name = kFaceMing;
    float size = 12; // points
    bool bold = false;
    bool italic = false;

    bool operator==(const CanvasFont &) const = default;
};
