object ZoomForm: TZoomForm
  Left = 357
  Top = 107
  BorderStyle = bsNone
  Caption = 'ZoomForm'
  ClientHeight = 200
  ClientWidth = 200
  Color = clBtnFace
  FormStyle = fsStayOnTop
  OldCreateOrder = False
end
