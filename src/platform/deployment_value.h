#pragma once

#include <QString>
#include <functional>

// A value the deployment set in lexorama.ini beside the program, or the fallback.
using DeploymentValue = std::function<QString(const QString& key, const QString& fallback)>;
