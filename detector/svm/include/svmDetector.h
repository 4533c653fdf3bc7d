#pragma once

#include <svm.h>

/// Two-class prediction with an adjustable threshold, on top of libsvm. Training, kernels and model
/// files are libsvm's own, and the records here go wherever its records do.
namespace SVMDetector {

using svm_node = ::svm_node;

/// Ends a feature vector.
constexpr svm_node END_OF_NODES = {-1, -1.0};

struct svm_parameter : ::svm_parameter {
    /// Every field zero.
    svm_parameter() : ::svm_parameter() {}
};

/// Copies are shallow, and none frees the arrays.
struct svm_model : ::svm_model {
    /// Every field zero: no classes and no support vectors.
    svm_model() : ::svm_model() {}
    /// Refers to the arrays of a model that libsvm trained or loaded.
    svm_model(const ::svm_model& model) : ::svm_model(model) {}

    /// The one shared record, empty at first; never free it. Loaded models have their own.
    static svm_model* create_svm_model();
};

/// The model's first label when the decision value exceeds `threshold`, otherwise its second;
/// asserts that it has support vectors and exactly two classes. One-class and regression models
/// ignore `threshold` and answer as they do in libsvm.
double svm_predict(const ::svm_model* model, const svm_node* x, float threshold);

/// The same, and writes the one decision value.
double svm_predict_values(const ::svm_model* model, const svm_node* x, double* decisionValues,
                          float threshold);

}  // namespace SVMDetector
