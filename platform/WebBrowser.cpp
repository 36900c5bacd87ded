#include "WebBrowser.h"

#include "qt/QtGlue.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

TCppWebBrowser::TCppWebBrowser(TComponent* owner) : TWinControl(owner)
{
    auto* layout = new QVBoxLayout(widget_);
    layout->setContentsMargins(0, 0, 0, 0);
}

// The engine starts with the first request, so a program that never shows
// a page never starts it.
QWebEngineView* TCppWebBrowser::View()
{
    if (!view_) {
        view_ = new QWebEngineView(widget_);
        widget_->layout()->addWidget(view_);
    }
    return view_;
}

void TCppWebBrowser::Navigate(const String& URL, TEmptyParam, TEmptyParam, TEmptyParam, TEmptyParam)
{
    location_ = URL;
    View()->load(QUrl(QString::fromStdString(URL)));
}
