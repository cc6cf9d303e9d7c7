CREATE PROCEDURE usp_SincCheckMovto
  @controle INT,
  @valor NUMERIC(10,2),
  @movto VARCHAR(5),
  @data SmallDateTime,
  @nCaixa NUMERIC(2),
  @codUser NUMERIC(4),
  @ass CHAR(50)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  SELECT controle,
         data,
         ncaixa,
         movto,
         especie,
         valor,
         coduser,
         codfil,
         assinatura_off
  FROM movpdv
  WHERE controle = @controle
    AND valor = @valor
    AND movto LIKE @movto
    AND CONVERT( smalldatetime , data ) = @data
    AND ncaixa = @nCaixa
    AND coduser = @codUser
    AND ( assinatura_off = @ass OR ISNULL( assinatura_off , '' ) = '' )
end
