#pragma once
// The program's application style: the desktop's own style, with the tool bars' extension
// pictures read without asking every image plugin first.
#include <QIcon>
#include <QProxyStyle>
#include <functional>

namespace qdui {

class ProgramStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // Without a base style the desktop's style is taken, as the application would.
    explicit ProgramStyle(QStyle *basis = nullptr);

    QIcon standardIcon(StandardPixmap sp, const QStyleOption *opt = nullptr,
                       const QWidget *w = nullptr) const override;
    using QProxyStyle::polish;
    void polish(QWidget *w) override;
};

// An icon that mache makes when it is first drawn or measured; asked whether it is null before
// that, it answers no.
QIcon spaetesIcon(const QString &schluessel, std::function<QIcon()> mache);

// The application's font: the layout's face and size (through the font substitutes), so that
// menus, dialogs, trees and lists that set no font of their own share one face.
void installProgramFont();

// Puts ProgramStyle over the style Qt chose for the application; before the first widget.
void installProgramStyle();

} // namespace qdui
